# Read by cpack before it makes the zip (CPACK_PROJECT_CONFIG_FILE). The one date
# for every timestamp in it: SOURCE_DATE_EPOCH where the builder sets it, else
# the newest release's. And UTC, since a zip stores local times.

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_EGLPROBE_DATE)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_EGLPROBE_DATE}")
endif()
set(ENV{TZ} UTC0)
