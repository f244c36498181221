# The machine's real EGL (label mesa): Mesa's surfaceless platform, a real X
# server (also with stdout closed), X11 with no server, and glvnd with no vendor
# library.

# What a real EGL with a matching configuration answers.
string(REPEAT "[0-9a-f]" 16 hex)
set(found "^EGL: [0-9]+\\.[0-9]+\nconfig:${hex} num_config:1\n$")

# In every Linux build, through the emulator where the target needs one.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # Whatever the caller's session points EGL at must not decide these outcomes.
  set(clean UNSET DISPLAY WAYLAND_DISPLAY EGL_PLATFORM LD_LIBRARY_PATH
                  __EGL_VENDOR_LIBRARY_FILENAMES __EGL_VENDOR_LIBRARY_DIRS)

  # Mesa's software renderer, with no display or GPU.
  add_probe_test(mesa.surfaceless "EGL_PLATFORM=surfaceless" "" 0 "${found}" "" MATCH ${clean})
  # A real X server.
  add_probe_test(mesa.xvfb "EGL_PLATFORM=x11" "" 0 "${found}" "" MATCH ${clean}
    PREFIX sh "${CMAKE_CURRENT_SOURCE_DIR}/with-xvfb.sh")
  # With stdout closed, the X connection would take its descriptor and the report.
  add_probe_test(mesa.xvfb-closed-stdout "EGL_PLATFORM=x11" "" 1 "" "failed to write output\n" ${clean}
    PREFIX sh "${CMAKE_CURRENT_SOURCE_DIR}/with-xvfb.sh"
           sh "${CMAKE_CURRENT_SOURCE_DIR}/with-closed.sh" stdout)
  add_probe_test(mesa.x11-no-server "EGL_PLATFORM=x11" "" 1 "" "failed to initialize EGL\n" ${clean})
  # glvnd with no vendor library to hand the calls to.
  add_probe_test(mesa.no-vendor
    "__EGL_VENDOR_LIBRARY_FILENAMES=${CMAKE_CURRENT_BINARY_DIR}/no-such-vendor.json"
    "" 1 "" "no display found\n" ${clean})
  set_tests_properties(mesa.surfaceless mesa.xvfb mesa.xvfb-closed-stdout mesa.x11-no-server
    mesa.no-vendor PROPERTIES LABELS mesa)
endif()

