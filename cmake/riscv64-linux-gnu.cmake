# Linux on 64-bit RISC-V, cross-built and run under qemu-user: see
# linux-cross.cmake.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
