# Cross-builds Linux programs for CMAKE_SYSTEM_PROCESSOR with Debian's
# TRIPLET compilers (package g++-TRIPLET) and runs what it builds, the tests
# among them, under qemu-user (package qemu-user) with the target's
# libraries from /usr/TRIPLET. Nothing is registered with the kernel.
# Included by the toolchain file of each processor, which may set `triplet`
# (PROCESSOR-linux-gnu by default) and `qemu` (qemu-PROCESSOR by default;
# empty where the host runs the programs itself).
set(CMAKE_SYSTEM_NAME Linux)
if(NOT DEFINED triplet)
    set(triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
endif()
if(NOT DEFINED qemu)
    set(qemu qemu-${CMAKE_SYSTEM_PROCESSOR})
endif()

set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
if(qemu)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L /usr/${triplet})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
