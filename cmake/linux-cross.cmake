# Cross-builds Linux programs for CMAKE_SYSTEM_PROCESSOR with Debian's
# TRIPLET compilers (package g++-TRIPLET) and runs what it builds, the tests
# among them, under qemu-user (package qemu-user) with the target's
# libraries from /usr/TRIPLET. Nothing is registered with the kernel.
# Included by the toolchain file of each processor, which may set `triplet`
# (PROCESSOR-linux-gnu by default), `qemu` (qemu-PROCESSOR by default;
# empty where the host runs the programs itself) and `libc_arch`, the
# Debian architecture whose own C library the programs link, with
# `libc_suite`, the Debian release to take it from where it is not this
# machine's, and `libc_linker` ON where the compiler's linker cannot link
# that release's library: that release's own binutils then links.
#
# With `libc_arch`, the C library is not the cross package's
# (libc6-dev-ARCH-cross, whose Debian source the mirror no longer serves
# whole) but Debian's libc6-dev of that architecture, which
# packaging/sysroot.sh downloads and unpacks into build/sysroot/ARCH/root
# when it is not there yet, or is not of LIBC_VERSION where that is set
# (packaging/release.sh makes it again each time, of the newest version):
# its headers come before the cross package's, and its start files and
# archives before the compiler's own search path (-B, -L).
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

if(DEFINED libc_arch)
    get_filename_component(sysroot ${CMAKE_CURRENT_LIST_DIR}/../build/sysroot/${libc_arch} ABSOLUTE)
    # LIBC_VERSION, where it is set, is the version to link: a relinking
    # takes the one that the release's notices name.
    set(made_of "")
    if(EXISTS ${sysroot}/made-of)
        file(READ ${sysroot}/made-of made_of)
    endif()
    string(FIND "${made_of}" "libc6-dev_${LIBC_VERSION}_" found)
    set(sysroot_options "")
    if(DEFINED libc_suite)
        list(APPEND sysroot_options --suite ${libc_suite})
    endif()
    if(libc_linker)
        list(APPEND sysroot_options --linker ${triplet})
    endif()
    if(NOT made_of OR (LIBC_VERSION AND found EQUAL -1))
        execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../packaging/sysroot.sh ${sysroot_options}
                                ${sysroot} ${libc_arch} ${LIBC_VERSION} RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "no C library of ${libc_arch} ${LIBC_VERSION} in ${sysroot}")
        endif()
    endif()
    set(LIBC_SYSROOT ${sysroot}/root)
    # Its folder is the architecture's multiarch name (i386-linux-gnu for
    # i686-linux-gnu).
    file(GLOB libc_lib LIST_DIRECTORIES false ${LIBC_SYSROOT}/usr/lib/*/libc.a)
    get_filename_component(libc_lib "${libc_lib}" DIRECTORY)
    get_filename_component(multiarch "${libc_lib}" NAME)
    # The C library's headers go after the C++ library's, whose own
    # headers #include_next them, and before the cross package's.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -x c++ -E -v /dev/null OUTPUT_QUIET
                    ERROR_VARIABLE search)
    string(REGEX MATCHALL "\n [^\n]*/c\\+\\+/[^\n]*" cxx_dirs "${search}")
    set(include_flags "")
    foreach(dir IN LISTS cxx_dirs)
        string(STRIP "${dir}" dir)
        string(APPEND include_flags " -isystem ${dir}")
    endforeach()
    string(APPEND include_flags
           " -isystem ${LIBC_SYSROOT}/usr/include/${multiarch} -isystem ${LIBC_SYSROOT}/usr/include")
    set(CMAKE_CXX_FLAGS_INIT "${include_flags}")
    set(CMAKE_C_FLAGS_INIT
        "-isystem ${LIBC_SYSROOT}/usr/include/${multiarch} -isystem ${LIBC_SYSROOT}/usr/include")
    # The linker's sysroot is the one that the library's linker scripts
    # (libc.so) name their files in, for a dynamic link.
    set(libc_link "-B${libc_lib}/ -L${libc_lib} -Wl,--sysroot=${LIBC_SYSROOT}")
    if(libc_linker)
        set(libc_link "-B${sysroot}/linker/bin/ ${libc_link}")
    endif()
    # The tests of a C library of another release run with its own
    # loader and libraries, and with the cross package's C++ library.
    if(DEFINED libc_suite AND qemu)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L ${LIBC_SYSROOT} -E LD_LIBRARY_PATH=/lib/${multiarch}:/usr/${triplet}/lib)
    endif()
    string(FIND "${CMAKE_EXE_LINKER_FLAGS_INIT}" "${libc_link}" found)
    if(found EQUAL -1)
        string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " ${libc_link}")
    endif()
endif()
