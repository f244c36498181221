# The build description (label build): configuration where no EGL can be found
# stops, and names the package to install: libegl-dev in a native build, the
# target's in a Linux cross build (libegl-dev:i386); and configuration with no
# build type gives a release build.

# The package each build must name, spelt out.
if(NOT CMAKE_CROSSCOMPILING)
  set(package libegl-dev)
elseif(CMAKE_LIBRARY_ARCHITECTURE STREQUAL "i386-linux-gnu")
  set(package libegl-dev:i386)
elseif(CMAKE_LIBRARY_ARCHITECTURE STREQUAL "aarch64-linux-gnu")
  set(package libegl-dev:arm64)
elseif(CMAKE_LIBRARY_ARCHITECTURE STREQUAL "arm-linux-gnueabihf")
  set(package libegl-dev:armhf)
else()
  # Another cross build (Windows) stages the headers it is given instead.
  return()
endif()

add_labelled_test(build.missing-egl
  COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}"
          "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/missing-egl" "-DPACKAGE=${package}"
          -P "${tools}/check-missing-egl.cmake" -- ${configure_like_this})
add_labelled_test(build.default-type
  COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}"
          "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/default-type"
          -P "${tools}/check-build-type.cmake" -- ${configure_like_this})
