# What both Windows builds share; windows-x64.cmake and windows-x86.cmake
# name the processor first. Debian's mingw-w64 g++ (packages
# g++-mingw-w64-x86-64-posix and g++-mingw-w64-i686-posix) cross-builds.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-g++-posix)
set(CMAKE_FIND_ROOT_PATH /usr/${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The .exe runs alone: the C and C++ runtimes of the compiler are linked
# in. It carries no symbols, and no link time in its header, so that one
# commit always makes the same .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -s -Wl,--no-insert-timestamp")
