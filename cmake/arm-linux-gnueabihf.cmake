# Linux on 32-bit ARM with hardware floating point (Debian's armhf: ARMv7
# and later), cross-built and run under qemu-user: see linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(triplet arm-linux-gnueabihf)
set(libc_arch armhf)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
