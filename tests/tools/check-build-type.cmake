# Configures the project afresh without presets and checks the build type it
# gets: Release when none is given, as users build it from the README, and the
# one given otherwise.
#   cmake -DSOURCE=<source> -DSCRATCH=<folder> -DGENERATOR=<generator> -DCXX=<compiler>
#         [-DTOOLCHAIN=<toolchain file>] -P check-build-type.cmake

if(TOOLCHAIN)
  set(compiler "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
else()
  set(compiler "-DCMAKE_CXX_COMPILER=${CXX}")
endif()
# check(<wanted> [<cmake argument>...])
function(check wanted)
  file(REMOVE_RECURSE "${SCRATCH}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}" -G "${GENERATOR}" "${compiler}"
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
