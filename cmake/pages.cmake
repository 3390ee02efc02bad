# The installed pages: the version in each footer, and on Windows what holds
# at its console. Each rewrite must change some page: one that changes none
# stops the configure, as the sentence it looks for has changed.
# Included by cmake/install.cmake.

# Rewrites the page in text with string(REPLACE) (PLAIN) or string(REGEX
# REPLACE) (REGEX), noting under NAME whether it changed it.
function(page_rewrite name mode match replace)
    if(mode STREQUAL REGEX)
        string(REGEX REPLACE "${match}" "${replace}" out "${text}")
    else()
        string(REPLACE "${match}" "${replace}" out "${text}")
    endif()
    set_property(GLOBAL APPEND PROPERTY page_rewrites ${name})
    if(NOT out STREQUAL text)
        set_property(GLOBAL APPEND PROPERTY page_rewrites_done ${name})
    endif()
    set(text "${out}" PARENT_SCOPE)
endfunction()

foreach(program IN LISTS PROGRAMS)
    # The installed page's footer names the version too.
    set(source_page ${PROJECT_SOURCE_DIR}/${program}/${program}.1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source_page})
    file(READ ${source_page} text)
    page_rewrite(version REGEX "\n\\.Os tally-tools\n" "\n.Os tally-tools ${PROJECT_VERSION}\n")
    if(WIN32)
        # What holds at a Windows console: Ctrl-Z and Enter end the input, and
        # cmd's echo feeds a program.
        page_rewrite(ctrl-z PLAIN "end the input with Ctrl-D" "end the input with Ctrl-Z and Enter")
        page_rewrite(ctrl-d-twice PLAIN
                     "\nAfter a line without a line end, press Ctrl-D twice: the first passes the\nline on, the second ends the input.\n"
                     "\n")
        page_rewrite(console REGEX "\n\\$ printf '([^'\n]*)' \\| ([a-z_]+)(; echo)?\n"
                     "\nC:\\\\e> echo \\1| \\2\n")
        page_rewrite(prompt PLAIN " without a line end;\n.Ic echo\nmoves the shell prompt to a line of its own."
                     " without a line end.")
    endif()
    set(page ${PROJECT_BINARY_DIR}/doc/${program}.1)
    file(CONFIGURE OUTPUT ${page} CONTENT "${text}" @ONLY)
    if(WIN32)
        set(out ${PROJECT_BINARY_DIR}/doc/${program}.html)
        add_custom_command(
            OUTPUT ${out}
            COMMAND ${MANDOC} -T html -O style=none ${page} | sed "s/$/\\r/" > ${out}
            DEPENDS ${page}
            VERBATIM)
        install(FILES ${out} DESTINATION .)
    else()
        set(out ${PROJECT_BINARY_DIR}/doc/${program}.1.gz)
        add_custom_command(
            OUTPUT ${out}
            COMMAND ${GZIP} -9n -c ${page} > ${out}
            DEPENDS ${page}
            VERBATIM)
        install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    list(APPEND docs ${out})
endforeach()
get_property(rewrites GLOBAL PROPERTY page_rewrites)
get_property(done GLOBAL PROPERTY page_rewrites_done)
foreach(rewrite IN LISTS rewrites)
    if(NOT rewrite IN_LIST done)
        message(FATAL_ERROR "The pages' rewrite ${rewrite} (cmake/pages.cmake) changes no page: "
                            "the sentence it looks for has changed")
    endif()
endforeach()
