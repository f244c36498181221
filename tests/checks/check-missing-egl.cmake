# Configures the project where no EGL can be found and expects configuration to
# stop with a message that names the package to install.
#   cmake -DSOURCE=<source> -DSCRATCH=<folder> -DPACKAGE=<package> | -DPACKAGE_OF=<libEGL>
#         -P check-missing-egl.cmake -- <configure argument>...
# The configure arguments are the generator's and compiler's of the build.
# PACKAGE_OF: a cross build's libEGL, whose package's architecture, as dpkg
# installed it, the package named must be of (libegl-dev:arm64).

include("${CMAKE_CURRENT_LIST_DIR}/../tools/args-after-dashes.cmake")
if(DEFINED PACKAGE_OF)
  file(REAL_PATH "${PACKAGE_OF}" library)
  execute_process(COMMAND dpkg-query -S "${library}" OUTPUT_VARIABLE owner RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT owner MATCHES "^[^:]+:([^:]+): ")
    message(FATAL_ERROR "dpkg knows no package of ${library}: ${owner}")
  endif()
  set(PACKAGE "libegl-dev:${CMAKE_MATCH_1}")
endif()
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
