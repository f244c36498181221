# Configures the project where no EGL can be found and expects configuration to
# stop with a message that names the package to install.
#   cmake -DSOURCE=<source> -DSCRATCH=<folder> -DPACKAGE=<package>
#         -P check-missing-egl.cmake -- <configure argument>...
# The configure arguments are the generator's and compiler's of the build.

include("${CMAKE_CURRENT_LIST_DIR}/args-after-dashes.cmake")
args_after_dashes(configure)
file(REMOVE_RECURSE "${SCRATCH}")
# Every search is re-rooted under an empty folder, and pkg-config is kept out.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${SCRATCH}/build" ${configure} -DBUILD_TESTING=OFF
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
string(REGEX REPLACE "([][+.*?^$()|\\])" "\\\\\\1" package "${PACKAGE}")
if(NOT said MATCHES "EGL headers or library not found"
   OR NOT said MATCHES "install the package ${package} \\(apt-get install ${package}\\)")
  message(FATAL_ERROR "configuration failed without naming ${PACKAGE}:\n${err}")
endif()
