# Builds TOLVANER.EXE for MS-DOS with the machine's clang++: 16-bit
# real-mode code that uses 386 instructions, freestanding, over the small
# runtime in dos/, linked by GNU ld into one tiny-model image.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(TOLVANER_MSDOS TRUE)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET i386-unknown-none-code16)
# Each function and each variable has a section of its own, so that the
# linker's --gc-sections drops those that the DOS build never uses.
set(CMAKE_CXX_FLAGS_INIT "-march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables \
-fno-unwind-tables -fno-stack-protector -ffunction-sections -fdata-sections -fno-pic -fno-threadsafe-statics \
-nostdinc -nostdinc++ -isystem ${CMAKE_CURRENT_LIST_DIR}/../freestanding/include -DTOLVANER_MSDOS")
# The program must fit DOS's one segment of 64 KiB with its blocks and
# stack, so it is built for size. Set in the cache, since CMake would put
# its own -O3 after an _INIT's -Os.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "Flags of a Release build")
# The compiler can check itself only by building a library: a program needs
# the runtime that this project builds.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_LINK_EXECUTABLE
	"ld -m elf_i386 -nostdlib --gc-sections --no-warn-rwx-segments -T ${CMAKE_CURRENT_LIST_DIR}/../dos/tiny.ld <OBJECTS> --start-group <LINK_LIBRARIES> --end-group -o <TARGET>")
