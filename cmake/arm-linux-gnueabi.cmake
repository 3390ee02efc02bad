# Linux on 32-bit ARM with software floating point (Debian's armel: ARMv5TE
# and later), cross-built and run under qemu-user: see linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(triplet arm-linux-gnueabi)
set(libc_arch armel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
