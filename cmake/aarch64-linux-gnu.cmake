# Linux on arm64, cross-built and run under qemu-user: see linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(libc_arch arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
