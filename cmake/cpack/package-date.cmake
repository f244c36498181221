# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE). The one
# date for every timestamp in it: SOURCE_DATE_EPOCH where the builder sets it,
# else the time of the last commit of a git checkout, else the newest release's
# date. And UTC, since a zip stores local times.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "")
  if(CPACK_EGLPROBE_GIT AND EXISTS "${CPACK_EGLPROBE_SOURCE_DIR}/.git")
    execute_process(COMMAND "${CPACK_EGLPROBE_GIT}" log -1 --format=%ct
      WORKING_DIRECTORY "${CPACK_EGLPROBE_SOURCE_DIR}"
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    set(epoch "${CPACK_EGLPROBE_RELEASE_DATE}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
set(ENV{TZ} UTC0)
