# What both cross-built Linux programs share; linux-arm64.cmake and
# linux-s390x.cmake name the processor first. Debian's cross g++
# (g++-aarch64-linux-gnu, g++-s390x-linux-gnu) builds it, linked
# statically, so that qemu-user-static runs it on any machine: the
# cross-build check holds it to the machine's own build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
