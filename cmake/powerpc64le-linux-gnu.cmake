# Linux on 64-bit little-endian POWER (Debian's ppc64el), cross-built and run
# under qemu-user: see linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(triplet powerpc64le-linux-gnu)
set(libc_arch ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
