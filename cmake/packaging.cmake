# The packages: their architectures and CPack's settings for
# .deb and .rpm, and what packaging/release.sh reads of the build.
# Included by CMakeLists.txt.
# What packaging/release.sh takes from the configured project.
# How the programs link: static-pie, static or dynamic.
set(link dynamic)
if(ENABLE_STATIC)
    string(REGEX REPLACE "^-" "" link "${static_link}")
endif()
file(WRITE ${PROJECT_BINARY_DIR}/release-info
     "version=${PROJECT_VERSION}\nsource_date_epoch=${source_date_epoch}\nlink=${link}\n")

# The package architectures of the platform built for: PLATFORM's, or else
# those of the first Linux platform of the table with this processor.
set(deb_arch ${CMAKE_SYSTEM_PROCESSOR})
set(rpm_arch ${CMAKE_SYSTEM_PROCESSOR})
set(built_for ${PLATFORM})
if(NOT built_for)
    string(TOLOWER "${CMAKE_SYSTEM_NAME}" system)
    foreach(name IN LISTS platforms)
        if(name MATCHES "^${system}-" AND platform_${name}_processor STREQUAL CMAKE_SYSTEM_PROCESSOR)
            set(built_for ${name})
            break()
        endif()
    endforeach()
endif()
if(built_for)
    if(NOT platform_${built_for}_deb STREQUAL "-")
        set(deb_arch ${platform_${built_for}_deb})
    endif()
    if(NOT platform_${built_for}_rpm STREQUAL "-")
        set(rpm_arch ${platform_${built_for}_rpm})
    endif()
endif()
configure_file(packaging/cpack_options.cmake.in cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_options.cmake)

set(CPACK_PACKAGE_NAME tally-tools)
set(CPACK_PACKAGE_VENDOR "tally tools developers")
set(CPACK_RPM_PACKAGE_VENDOR "${CPACK_PACKAGE_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${PROJECT_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RPM_PACKAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "halving_tally sums a cost that halves each time an item key comes up
again; time_budget checks whether a list of durations fits into 30
minutes; square_sum prints the sum of the squares of three integers.
Each reads decimal integers from standard input and writes one answer.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
# Installed where the packages say, nowhere else.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/file-times.cmake)
# One package of the components that each package format wants.
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_RPM_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Static programs need nothing of the system; a dynamic build for this
# machine depends on the libraries it was linked against.
if(ENABLE_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${rpm_arch})
set(CPACK_RPM_PACKAGE_LICENSE ISC)
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_RELEASE 1)
# Static programs need nothing of the system, not even its dynamic linker.
if(ENABLE_STATIC)
    set(CPACK_RPM_PACKAGE_AUTOREQ OFF)
endif()
set(CPACK_RPM_USER_FILELIST "%license /usr/share/doc/tally-tools/LICENSE")
# The project's own changelog, in RPM's form.
execute_process(
    COMMAND awk -v release=${CPACK_RPM_PACKAGE_RELEASE} -v "contact=${PROJECT_CONTACT}" -f
            packaging/rpm-changelog.awk packaging/changelog
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_FILE ${PROJECT_BINARY_DIR}/rpm-changelog COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/changelog)
# The package owns its own folder only, none of the system's.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1)
# As Fedora builds: the pages are compressed with gzip already and the
# programs stripped. The package is the same whoever builds it, when and
# where: no build host, the commit time as build time and as the latest
# file time, no build-id links.
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define packager ${CPACK_PACKAGE_CONTACT}
%define _buildhost tally-tools
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none
%define __os_install_post %{nil}")
include(CPack)
