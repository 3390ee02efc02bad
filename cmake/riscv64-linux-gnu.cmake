# Linux on 64-bit RISC-V, cross-built and run under qemu-user: see
# linux-cross.cmake. It is tested, not released: Debian 12 has no riscv64
# C library of its own, and Debian 13's crashes Debian 12's riscv64 linker,
# so the programs link the cross package's, whose Debian source the mirror
# no longer serves whole.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
