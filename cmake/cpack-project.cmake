# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE): the one
# date for every timestamp in it, and UTC, since a zip stores local times.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_EGLPROBE_SOURCE_DATE_EPOCH}")
endif()
set(ENV{TZ} UTC0)
