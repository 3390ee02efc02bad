# The notices of what a static link put into the programs. Included by
# CMakeLists.txt.
# Static programs carry parts of the libraries they are linked with, and so
# their notices: the link maps say which archives gave members, and
# packaging/notices.sh looks them up in the package database. A release
# points SOURCE_PACKAGES_DIR at the source packages it ships.
set(notices OFF)
if(ENABLE_STATIC OR MINGW)
    set(notices ON)
endif()
set(SOURCE_PACKAGES_DIR "" CACHE PATH
    "The Debian source packages of the LGPL libraries, which the notices list")
if(notices)
    set(maps)
    foreach(program IN LISTS PROGRAMS)
        set(map ${PROJECT_BINARY_DIR}/maps/${program}.map)
        if(EMSCRIPTEN)
            # Emscripten's linker writes no map; the members that it traces
            # taking, one ARCHIVE(MEMBER) a line, serve as one.
            target_link_options(${program} PRIVATE -Wl,--trace)
            set_target_properties(${program} PROPERTIES CXX_LINKER_LAUNCHER
                                  "sh;${PROJECT_SOURCE_DIR}/cmake/output-to.sh;${map}")
        else()
            target_link_options(${program} PRIVATE "LINKER:-Map=${map}")
        endif()
        list(APPEND maps ${map})
    endforeach()
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/maps)
    set(notices_dir ${PROJECT_BINARY_DIR}/notices)
    # The compiler's package, for the notices' recipe: the first of
    # PLATFORM's packages, g++ for the build machine's own.
    set(toolchain_package g++)
    if(PLATFORM AND NOT platform_${PLATFORM}_packages STREQUAL "-")
        string(REGEX REPLACE ",.*" "" toolchain_package "${platform_${PLATFORM}_packages}")
    endif()
    set(sources_dir -)
    if(SOURCE_PACKAGES_DIR)
        set(sources_dir ${SOURCE_PACKAGES_DIR})
    endif()
    file(GLOB licence_texts CONFIGURE_DEPENDS packaging/licences/*)
    add_custom_command(
        OUTPUT ${notices_dir}/THIRD-PARTY-NOTICES ${notices_dir}/copyright ${notices_dir}/libraries
               ${notices_dir}/built-using ${notices_dir}/licence
        COMMAND ${CMAKE_COMMAND} -E env NOTICES_OWN_DIR=${LIBC_DIR} NOTICES_PLATFORM=${PLATFORM}
                NOTICES_TOOLCHAIN=${toolchain_package} "NOTICES_HOMEPAGE=${PROJECT_HOMEPAGE_URL}"
                "NOTICES_CONTACT=${PROJECT_CONTACT}" NOTICES_DATE=${source_date_epoch}
                NOTICES_LIBC_VERSION=${LIBC_VERSION}
                bash ${PROJECT_SOURCE_DIR}/packaging/notices.sh ${notices_dir} ${PROJECT_VERSION}
                ${PROJECT_SOURCE_DIR}/LICENSE ${sources_dir} ${maps}
        DEPENDS ${PROGRAMS} packaging/notices.sh packaging/lib/spdx.sh packaging/licences.txt
                packaging/member-licences.txt ${licence_texts} LICENSE
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        VERBATIM)
    add_custom_target(notices ALL DEPENDS ${notices_dir}/THIRD-PARTY-NOTICES)
endif()
