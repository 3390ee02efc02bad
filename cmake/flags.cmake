# The compiler and linker flags of the programs: the checks of the
# development builds, the warnings, the console programs' stack, and the
# protections and static linking of the release builds. Included by
# CMakeLists.txt.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# Checks for the development builds; they apply to everything built here,
# GoogleTest too when it is built from source, as the libraries require.
option(ENABLE_ASSERTIONS "Check the standard library's preconditions at run time" OFF)
option(ENABLE_SANITIZERS "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(ENABLE_ASSERTIONS)
    add_compile_definitions(_GLIBCXX_ASSERTIONS _LIBCPP_ENABLE_ASSERTIONS=1)
endif()
if(ENABLE_SANITIZERS)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

add_library(program_warnings INTERFACE)
target_compile_options(program_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion
                                               -Wsign-conversion -Wshadow)

# Every program is a console program with a 256 MiB main-thread stack reserved
# where the linker records one in the executable. ELF executables carry no
# such field: there the process's stack limit (ulimit -s) decides. Windows
# programs link the C++ runtime statically, so they need no DLL of it.
add_library(program_executable INTERFACE)
if(MINGW)
    # Without a link time in the header, two links of one source give the
    # same bytes.
    target_link_options(program_executable INTERFACE -Wl,--stack,268435456 -mconsole -static
                        -Wl,--no-insert-timestamp)
endif()

# A WebAssembly module has no stack size of the linker's: its stack lives in
# its linear memory. It catches a failed allocation as native programs do,
# and grows its memory up to WASM_MAXIMUM_MEMORY. It is optimised at link
# time together with the parts of libc++ that read numbers.
if(EMSCRIPTEN)
    set(WASM_MAXIMUM_MEMORY 4GB CACHE STRING "The most memory that a module may grow to")
    enable_language(C)
    target_sources(program_executable INTERFACE ${PROJECT_SOURCE_DIR}/cmake/wasi-support.c)
    target_compile_options(program_executable INTERFACE -fwasm-exceptions -flto)
    target_link_options(program_executable INTERFACE -fwasm-exceptions -flto -sSTANDALONE_WASM
                        -sALLOW_MEMORY_GROWTH=1)
endif()

# The programs' std::cin reads as cmake/stdin-buffer.cpp says where the C
# library is one whose stdio buffer it can read in place: glibc (its FILE's
# read pointers) or musl (__freadptr, as in Emscripten). Any other, as
# MinGW-w64's msvcrt, whose text mode changes the bytes as it buffers them,
# keeps the standard library's own path. The programs link stdin_buffer.
option(ENABLE_STDIN_BUFFER "Read std::cin in place in stdio's buffer where the C library allows" ON)
add_library(stdin_buffer INTERFACE)
set(STDIN_BUFFER_USED OFF)
set(stdin_path "the standard library's own")
if(ENABLE_STDIN_BUFFER)
    check_cxx_source_compiles(
        "#include <cstdio>\nint main() { return stdin->_IO_read_ptr != stdin->_IO_read_end; }"
        HAVE_GLIBC_READ_POINTERS)
    if(NOT HAVE_GLIBC_READ_POINTERS)
        check_cxx_source_compiles(
            "#include <cstdio>\n#include <stdio_ext.h>\nint main() { std::size_t n = 0; __freadptrinc(stdin, 0); return __freadptr(stdin, &n) != nullptr; }"
            HAVE_MUSL_READ_POINTERS)
    endif()
    if(HAVE_GLIBC_READ_POINTERS OR HAVE_MUSL_READ_POINTERS)
        target_sources(stdin_buffer INTERFACE ${PROJECT_SOURCE_DIR}/cmake/stdin-buffer.cpp)
        target_include_directories(stdin_buffer INTERFACE ${PROJECT_SOURCE_DIR}/cmake)
        set(STDIN_BUFFER_USED ON)
        set(stdin_path "cmake/stdin-buffer.cpp, in place in stdio's buffer")
        if(HAVE_GLIBC_READ_POINTERS)
            string(APPEND stdin_path " (glibc)")
        else()
            string(APPEND stdin_path " (musl)")
        endif()
    endif()
endif()
message(STATUS "Standard input is read through ${stdin_path}")

# A Windows program built with MinGW-w64 and libstdc++ finds where its reads
# of a file given as standard input stopped through cmake/windows-stdin.cpp:
# the C runtime's text mode changes the bytes as it reads them, so neither
# library's offset is that place. The programs link windows_stdin.
add_library(windows_stdin INTERFACE)
if(WIN32)
    check_cxx_source_compiles(
        "#include <ext/stdio_sync_filebuf.h>\n#include <io.h>\nint main() { return _lseeki64(0, 0, SEEK_CUR) < 0; }"
        HAVE_MINGW_LIBSTDCXX)
    if(HAVE_MINGW_LIBSTDCXX)
        target_sources(windows_stdin INTERFACE ${PROJECT_SOURCE_DIR}/cmake/windows-stdin.cpp)
        check_cxx_source_compiles("#include <cstdio>\nint main() { return stdin->_cnt; }"
                                  HAVE_MSVCRT_FILE)
        if(HAVE_MSVCRT_FILE)
            set(rest_path "cmake/windows-stdin.cpp (msvcrt)")
        else()
            set(rest_path "cmake/windows-stdin.cpp (UCRT: an unsynchronised std::cin only)")
        endif()
    else()
        set(rest_path "the standard library's own offset")
    endif()
    message(STATUS "Where the reads of standard input stopped is found by ${rest_path}")
endif()

# The protections that Debian builds its own packages with, where the compiler
# and linker take them. The sanitizer and fuzzing builds turn them off.
option(ENABLE_HARDENING "Build the programs with stack protection, fortified calls and RELRO" ON)
# Static programs run on any Linux, whatever its C library. They are static
# PIE where the toolchain can link one; CMake's own PIE support would add a
# -pie after -static-pie and so cancel it, and stays off for them.
option(ENABLE_STATIC "Link the programs statically" OFF)
add_library(program_hardening INTERFACE)
if(ENABLE_STATIC)
    set(static_link -static)
    if(ENABLE_HARDENING AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
        check_linker_flag(CXX -static-pie HAVE_STATIC_PIE)
        if(HAVE_STATIC_PIE)
            set(static_link -static-pie)
        endif()
    endif()
    target_link_options(program_executable INTERFACE ${static_link})
endif()
if(ENABLE_HARDENING AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    if(NOT ENABLE_STATIC)
        include(CheckPIESupported)
        check_pie_supported()
    endif()
    set(flags -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
        list(APPEND flags -fcf-protection)
    endif()
    # -Werror=format-security is ignored, with a warning, without -Wformat.
    set(CMAKE_REQUIRED_FLAGS -Wformat)
    foreach(flag IN LISTS flags)
        string(MAKE_C_IDENTIFIER "HAVE${flag}" var)
        check_cxx_compiler_flag(${flag} ${var})
        if(${var})
            target_compile_options(program_hardening INTERFACE ${flag})
        endif()
    endforeach()
    unset(CMAKE_REQUIRED_FLAGS)
    # Fortified calls need optimisation, and warn without it. A level that
    # the compiler or the packager's flags set already stays as it is.
    set(CMAKE_REQUIRED_FLAGS -O2)
    check_cxx_source_compiles("#ifndef _FORTIFY_SOURCE\n#error\n#endif\nint main() {}"
                              HAVE_FORTIFY_SOURCE_SET)
    unset(CMAKE_REQUIRED_FLAGS)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    if(NOT HAVE_FORTIFY_SOURCE_SET AND NOT "${CMAKE_CXX_FLAGS_${config}}" MATCHES "_FORTIFY_SOURCE")
        target_compile_options(
            program_hardening
            INTERFACE "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
    endif()
    check_linker_flag(CXX "LINKER:-z,relro,-z,now" HAVE_RELRO_NOW)
    if(HAVE_RELRO_NOW)
        target_link_options(program_hardening INTERFACE "LINKER:-z,relro,-z,now")
    endif()
endif()

# Build paths stay out of the programs, so that two builds of one commit in
# two folders give the same bytes.
check_cxx_compiler_flag("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" HAVE_FILE_PREFIX_MAP)
if(HAVE_FILE_PREFIX_MAP)
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
endif()

# LIBC_DIR, a folder with a C library of the builder's own (its libc.a and
# start files), relinks the programs with it: its files come before any
# other, the sysroot's of a cross toolchain included, and what it lacks
# comes from where it would have without it. It is set once every check
# above has run, so that they link as the release's build does: a check
# that found DIR's libc.a in a dynamic link would fail, and drop its flag.
# LIBC_VERSION is the version of Debian's C library that the programs link
# besides: a cross platform's sysroot is made of it (linux-cross.cmake),
# and the build machine's own must be it.
set(LIBC_DIR "" CACHE PATH "A folder whose C library and start files the programs link first")
set(LIBC_VERSION "" CACHE STRING "The version of Debian's libc6-dev that the programs link")
if(LIBC_VERSION AND NOT LIBC_SYSROOT AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    execute_process(COMMAND dpkg-query -W -f "\${Version}" libc6-dev OUTPUT_VARIABLE have ERROR_QUIET)
    if(NOT have STREQUAL LIBC_VERSION)
        message(FATAL_ERROR "LIBC_VERSION: libc6-dev is '${have}' here, not ${LIBC_VERSION}: "
                            "apt-get install libc6-dev=${LIBC_VERSION} libc6=${LIBC_VERSION}")
    endif()
endif()
if(LIBC_DIR)
    get_filename_component(LIBC_DIR "${LIBC_DIR}" ABSOLUTE)
    if(NOT EXISTS ${LIBC_DIR}/libc.a)
        message(FATAL_ERROR "LIBC_DIR: no libc.a in ${LIBC_DIR}")
    endif()
    set(CMAKE_EXE_LINKER_FLAGS "-B${LIBC_DIR}/ -L${LIBC_DIR} ${CMAKE_EXE_LINKER_FLAGS}")
endif()
