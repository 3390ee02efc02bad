# What an install holds: the programs, their pages, the licence and the
# notices. Included by CMakeLists.txt.
set(docs)
# Every install has the programs, their manual pages and the licence:
# compressed pages where man readers are, HTML pages on Windows. The files
# that only the Debian package needs are in a component of their own, which
# only it installs.
# Static programs come with their notices: the Debian package's copyright
# file holds them and refers to /usr/share/common-licenses/ for the texts,
# which every other install carries in THIRD-PARTY-NOTICES.
if(WIN32)
    # Text files on Windows have CR LF line ends.
    find_program(MANDOC mandoc REQUIRED)
    install(TARGETS ${PROGRAMS} RUNTIME DESTINATION .)
    set(texts ${PROJECT_SOURCE_DIR}/LICENSE)
    if(notices)
        list(APPEND texts ${notices_dir}/THIRD-PARTY-NOTICES)
    endif()
    foreach(text IN LISTS texts)
        get_filename_component(text_name ${text} NAME)
        set(out ${PROJECT_BINARY_DIR}/doc/${text_name}.txt)
        add_custom_command(
            OUTPUT ${out}
            COMMAND sed "s/$/\\r/" ${text} > ${out}
            DEPENDS ${text}
            VERBATIM)
        install(FILES ${out} DESTINATION .)
        list(APPEND docs ${out})
    endforeach()
else()
    find_program(GZIP gzip REQUIRED)
    set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/tally-tools)
    install(TARGETS ${PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(EMSCRIPTEN)
        # Beside the modules, the runner that starts one with Node's WASI
        # and a command for each that starts it so, as the table of
        # platforms says; the runner names the least Node that works.
        set(runner ${PROJECT_BINARY_DIR}/wasi-run.mjs)
        configure_file(tests/wasi-run.mjs ${runner} COPYONLY)
        file(STRINGS tests/wasi-run.mjs least REGEX "^const least = [0-9]+;$")
        string(REGEX REPLACE "[^0-9]" "" least "${least}")
        string(REPLACE "," ";" words "${platform_wasm32-wasi_launcher}")
        list(POP_FRONT words command)
        string(TOUPPER "${command}" variable)
        set(host "\"\${TALLY_${variable}:-${command}}\"")
        set(launch "")
        foreach(word IN LISTS words)
            if(word STREQUAL "wasi-run.mjs") # the runner, beside the modules
                set(word "\"$dir/${word}\"")
            endif()
            string(APPEND launch " ${word}")
        endforeach()
        string(STRIP "${launch}" launch)
        # The out-of-memory test's module has one too, which is not installed.
        foreach(program IN LISTS PROGRAMS ITEMS halving_tally_64mb)
            configure_file(packaging/wasi-command.in ${program} @ONLY
                           FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                            GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endforeach()
        list(TRANSFORM PROGRAMS PREPEND ${PROJECT_BINARY_DIR}/ OUTPUT_VARIABLE commands)
        install(FILES ${runner} DESTINATION ${CMAKE_INSTALL_BINDIR})
        # The page of the commands and the runner: how each runtime differs.
        file(READ packaging/wasi-run.1 text)
        string(REPLACE "\n.Os tally-tools\n" "\n.Os tally-tools ${PROJECT_VERSION}\n" text "${text}")
        file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/doc/wasi-run.1 CONTENT "${text}" @ONLY)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/wasi-run.1)
        set(runner_page ${PROJECT_BINARY_DIR}/doc/wasi-run.1.gz)
        add_custom_command(
            OUTPUT ${runner_page}
            COMMAND ${GZIP} -9n -c ${PROJECT_BINARY_DIR}/doc/wasi-run.1 > ${runner_page}
            DEPENDS ${PROJECT_BINARY_DIR}/doc/wasi-run.1
            VERBATIM)
        install(FILES ${runner_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
        list(APPEND docs ${runner_page})
        install(PROGRAMS ${commands} DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
    install(FILES LICENSE DESTINATION ${doc_dir} COMPONENT licence)
    if(notices)
        install(FILES ${notices_dir}/THIRD-PARTY-NOTICES DESTINATION ${doc_dir} COMPONENT licence)
        install(FILES ${notices_dir}/copyright DESTINATION ${doc_dir} COMPONENT debian
                EXCLUDE_FROM_ALL)
    else()
        install(FILES LICENSE DESTINATION ${doc_dir} RENAME copyright COMPONENT debian
                EXCLUDE_FROM_ALL)
    endif()
    if(ENABLE_STATIC)
        # What lintian says of a static program, static PIE or not.
        if(static_link STREQUAL "-static-pie")
            set(static_tag shared-library-lacks-prerequisites)
        else()
            set(static_tag statically-linked-binary)
        endif()
        configure_file(packaging/lintian-overrides.in lintian-overrides @ONLY)
        install(FILES ${PROJECT_BINARY_DIR}/lintian-overrides
                DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tally-tools
                COMPONENT debian EXCLUDE_FROM_ALL)
    endif()
endif()
include(cmake/pages.cmake)
if(NOT WIN32)
    # Signed off by the project's contact, which only CMakeLists.txt writes.
    set(signed ${PROJECT_BINARY_DIR}/doc/changelog)
    configure_file(packaging/changelog ${signed} @ONLY)
    set(changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
    add_custom_command(
        OUTPUT ${changelog}
        COMMAND ${GZIP} -9n -c ${signed} > ${changelog}
        DEPENDS ${signed}
        VERBATIM)
    install(FILES ${changelog} DESTINATION ${doc_dir} COMPONENT debian EXCLUDE_FROM_ALL)
    list(APPEND docs ${changelog})
endif()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/doc)
add_custom_target(docs ALL DEPENDS ${docs})
