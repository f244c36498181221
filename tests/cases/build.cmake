# The build description (label build): configuration where no EGL can be found
# stops, and names the package to install: libegl-dev in a native build, the
# target's in a Linux cross build (libegl-dev:i386); and configuration with no
# build type gives a release build.

# The package each build must name: libegl-dev, or in a Linux cross build the
# target's, named after the architecture dpkg installed the build's libEGL for
# (the tool asks dpkg).
if(NOT CMAKE_CROSSCOMPILING)
  set(package -DPACKAGE=libegl-dev)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(package "-DPACKAGE_OF=${EGL_LIBRARY}")
else()
  # Another cross build (Windows) stages the headers it is given instead.
  return()
endif()

add_labelled_test(build.missing-egl
  COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}"
          "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/missing-egl" "${package}"
          -P "${checks}/check-missing-egl.cmake" -- ${configure_like_this})
add_labelled_test(build.default-type
  COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}"
          "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/default-type"
          -P "${checks}/check-build-type.cmake" -- ${configure_like_this})
