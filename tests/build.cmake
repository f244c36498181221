# The build description (label build): configuration where no EGL can be found
# stops, and names the package to install: libegl-dev in a native build, the
# target's in a Linux cross build (libegl-dev:i386); and configuration with no
# build type gives a release build.

if(CMAKE_CROSSCOMPILING AND NOT (CMAKE_SYSTEM_NAME STREQUAL "Linux" AND EGLPROBE_DEB_ARCH))
  return()
endif()

set(package libegl-dev)
if(CMAKE_CROSSCOMPILING)
  string(APPEND package ":${EGLPROBE_DEB_ARCH}")
endif()
add_labelled_test(build.missing-egl
  COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}"
          "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/missing-egl" "-DGENERATOR=${CMAKE_GENERATOR}"
          "-DCXX=${CMAKE_CXX_COMPILER}" "-DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}"
          "-DPACKAGE=${package}" -P "${tools}/check-missing-egl.cmake")
add_labelled_test(build.default-type
  COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}"
          "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/default-type" "-DGENERATOR=${CMAKE_GENERATOR}"
          "-DCXX=${CMAKE_CXX_COMPILER}" "-DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}"
          -P "${tools}/check-build-type.cmake")
