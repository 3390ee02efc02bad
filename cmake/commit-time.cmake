# The commit time, source_date_epoch, which the notices and the packages
# carry. Included by CMakeLists.txt.
# Packages carry the time of the last commit, so that two builds of it give
# the same bytes whenever and wherever they run. A source release has no
# git; it carries that time in packaging/source-date-epoch instead, which
# git archive fills in. A copy of the sources that is neither, even inside
# some other git checkout, has no commit time.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(source_date_epoch $ENV{SOURCE_DATE_EPOCH})
else()
    file(READ packaging/source-date-epoch source_date_epoch)
    string(STRIP "${source_date_epoch}" source_date_epoch)
    if(NOT source_date_epoch MATCHES "^[0-9]+$")
        set(source_date_epoch "")
        find_package(Git QUIET)
        if(Git_FOUND)
            execute_process(
                COMMAND ${GIT_EXECUTABLE} rev-parse --show-prefix
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                RESULT_VARIABLE git_status
                OUTPUT_VARIABLE git_prefix
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(git_status EQUAL 0 AND git_prefix STREQUAL "")
                execute_process(
                    COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE source_date_epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            endif()
        endif()
    endif()
endif()
