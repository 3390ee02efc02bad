# Cross-builds Linux programs for CMAKE_SYSTEM_PROCESSOR with Debian's
# PROCESSOR-linux-gnu compilers (package g++-PROCESSOR-linux-gnu) and runs
# what it builds, the tests among them, under qemu-user (package qemu-user)
# with the target's libraries from /usr/PROCESSOR-linux-gnu. Nothing is
# registered with the kernel. Included by the toolchain file of each
# processor.
set(CMAKE_SYSTEM_NAME Linux)
set(triplet ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)

set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L /usr/${triplet})

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
