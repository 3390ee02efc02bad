# Linux on 32-bit x86, cross-built: see linux-cross.cmake. An x86-64 kernel
# runs these programs itself, and static ones need none of the target's
# libraries, so nothing emulates them.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(qemu "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
