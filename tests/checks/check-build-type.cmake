# Configures the project afresh without presets and checks the build type it
# gets: Release when none is given, as users build it from the README, and the
# one given otherwise.
#   cmake -DSOURCE=<source> -DSCRATCH=<folder> -P check-build-type.cmake
#         -- <configure argument>...
# The configure arguments are the generator's and compiler's of the build.

include("${CMAKE_CURRENT_LIST_DIR}/../tools/args-after-dashes.cmake")
args_after_dashes(configure)
# check(<wanted> [<cmake argument>...])
function(check wanted)
  file(REMOVE_RECURSE "${SCRATCH}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}" ${configure}
            -DBUILD_TESTING=OFF ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuration with '${ARGN}' failed:\n${out}${err}")
  endif()
  file(STRINGS "${SCRATCH}/CMakeCache.txt" got REGEX "^CMAKE_BUILD_TYPE:")
  file(REMOVE_RECURSE "${SCRATCH}")
  if(NOT got STREQUAL "CMAKE_BUILD_TYPE:STRING=${wanted}")
    message(FATAL_ERROR "configured with '${ARGN}', the cache has '${got}', want ${wanted}")
  endif()
endfunction()

check(Release)
check(Debug -DCMAKE_BUILD_TYPE=Debug)
