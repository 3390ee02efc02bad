# Gives every file in a staging folder the commit time, so that no package
# or archive depends on when its source files were checked out. cpack runs
# it on the files it has staged; packaging/release.sh runs it as
#   cmake -DSTAGE_DIR=DIR -P packaging/file-times.cmake
if(NOT DEFINED STAGE_DIR)
    set(STAGE_DIR "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND find "${STAGE_DIR}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
