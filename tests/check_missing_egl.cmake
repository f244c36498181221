# Configures the project where no EGL can be found and expects configuration to
# stop with a message that names the package to install.
#   cmake -DSOURCE=<source> -DSCRATCH=<folder> -DGENERATOR=<generator> -DCXX=<compiler>
#         -P check_missing_egl.cmake

file(REMOVE_RECURSE "${SCRATCH}")
# Every search is re-rooted under an empty folder, and pkg-config is kept out.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}/build" -G "${GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CXX}" -DBUILD_TESTING=OFF
          "-DCMAKE_FIND_ROOT_PATH=${SCRATCH}/empty"
          -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
          -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${SCRATCH}")

if(result EQUAL 0)
  message(FATAL_ERROR "configuration succeeded without EGL")
endif()
# CMake wraps long messages.
string(REGEX REPLACE "[ \n]+" " " said "${err}")
if(NOT said MATCHES "EGL headers or library not found" OR NOT said MATCHES "install the package libegl-dev")
  message(FATAL_ERROR "configuration failed without naming libegl-dev:\n${err}")
endif()
