# Builds the program as a WebAssembly module for the web page with the
# machine's clang++ and lld's wasm-ld, over freestanding/'s C library and
# the small runtime in web/module/, whose imports the page provides. The module
# and the page that carries it are build-web/tolvaner.wasm and
# build-web/tolvaner.html.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(TOLVANER_WEB TRUE)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-unknown-unknown)
# The program is compiled as hosted code, so that the compiler inlines its
# copies of known size and makes the others the bulk memory instructions
# (memory.copy, memory.fill), which every current browser has; only the
# string functions themselves are freestanding (freestanding/).
# Each function and each variable has a section of its own, so that
# wasm-ld's --gc-sections drops those that the module never uses.
# A choice of a few byte values is compared, not looked up in a jump
# table: the engines make a table an indirect jump, whose target the
# machine guesses worse than it guesses a branch, and the rows' loop had
# made its choice of an error or a test line one.
set(CMAKE_CXX_FLAGS_INIT "-mbulk-memory -msimd128 -fno-jump-tables -fno-exceptions -fno-rtti -fno-threadsafe-statics \
-ffunction-sections -fdata-sections -nostdinc -nostdinc++ -isystem ${CMAKE_CURRENT_LIST_DIR}/../freestanding/include -DTOLVANER_WEB")
# Set in the cache, since CMake would append its own -O3 to an _INIT.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a Release build")
# GNU ar cannot index a wasm object's symbols; LLVM's own can.
include(${CMAKE_CURRENT_LIST_DIR}/web_tools.cmake)
find_program(CMAKE_AR NAMES ${web_ar_names} REQUIRED)
find_program(CMAKE_RANLIB NAMES ${web_ranlib_names} REQUIRED)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# The module starts at the runtime's exports, with 64 KiB of stack, which
# is far more than the program's deepest call needs.
set(CMAKE_CXX_LINK_EXECUTABLE
	"wasm-ld --no-entry --gc-sections -z stack-size=65536 <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES> -o <TARGET>")
