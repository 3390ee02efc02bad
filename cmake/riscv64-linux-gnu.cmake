# Linux on 64-bit RISC-V, cross-built and run under qemu-user: see
# linux-cross.cmake. Debian 12 has no riscv64 port: the programs link
# Debian 13's C library, whose objects carry relocations newer than Debian
# 12's riscv64 linker (ld 2.40 crashes on them), so Debian 13's own linker
# links them.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(libc_arch riscv64)
set(libc_suite trixie)
set(libc_linker ON)
# GCC 12 for riscv64 has no static PIE: its driver links a -static-pie
# program as a dynamic one. The programs link plain static.
set(HAVE_STATIC_PIE OFF CACHE INTERNAL "GCC 12 links no static PIE for riscv64")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
