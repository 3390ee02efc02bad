# Linux on 32-bit x86, cross-built: see linux-cross.cmake. An x86-64 kernel
# runs these programs itself, so nothing emulates them, and an address-space
# limit applies to the program, not to an emulator. This machine has no i686
# C library to run dynamic programs with, so everything links statically:
# the programs as released (static PIE where the toolchain can), and the
# tests through the linker flags.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(qemu "")
set(ENABLE_STATIC ON CACHE BOOL "Link the programs statically")
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(libc_arch i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
