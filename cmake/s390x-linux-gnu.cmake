# Linux on s390x, cross-built and run under qemu-user: see linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(libc_arch s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
