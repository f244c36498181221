# The machine's real EGL (label real-egl), in every Linux build, through the
# emulator where the target needs one: Mesa's surfaceless platform, a real X
# server (also with stdout closed), X11 with no server, a real Wayland
# compositor (weston, headless) and a Wayland name with none behind it, and
# glvnd with no vendor library. None of them may reach the stand-in.

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# Whatever the caller's session points EGL at must not decide these outcomes.
set(clean UNSET DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR EGL_PLATFORM LD_LIBRARY_PATH
  __EGL_VENDOR_LIBRARY_FILENAMES __EGL_VENDOR_LIBRARY_DIRS)
set(xvfb sh "${tools}/with-xvfb.sh")

# Mesa's software renderer, with no display or GPU.
add_probe_test(real-egl.surfaceless ENV EGL_PLATFORM=surfaceless ${clean}
  STATUS 0 STDOUT_MATCH "${real_config}")
add_probe_test(real-egl.x11 ENV EGL_PLATFORM=x11 ${clean} PREFIX ${xvfb}
  STATUS 0 STDOUT_MATCH "${real_config}")
# With stdout closed, the X connection would take its descriptor and the report.
add_probe_test(real-egl.x11-closed-stdout ENV EGL_PLATFORM=x11 ${clean}
  PREFIX ${xvfb} sh "${tools}/with-closed.sh" stdout
  STATUS 1 STDERR "failed to write output\n")
add_probe_test(real-egl.x11-no-server ENV EGL_PLATFORM=x11 ${clean}
  STATUS 1 STDERR "failed to initialize EGL\n")
# Mesa's software path on Wayland offers no pbuffer configuration: EGL works,
# and the answer is the no-configuration line. Every build's probe is a client
# of the same kind of compositor: the protocol is the same on every
# architecture.
set(weston sh "${tools}/with-weston.sh")
add_probe_test(real-egl.wayland ENV EGL_PLATFORM=wayland ${clean} PREFIX ${weston}
  STATUS 0 STDOUT "EGL: 1.5\nCould not get config for EGL display\n")
# Wayland's client library may say why before the probe does.
add_probe_test(real-egl.wayland-no-compositor ENV EGL_PLATFORM=wayland ${clean}
  PREFIX ${weston} --no-compositor
  STATUS 1 STDERR_MATCH "^(.*\n)?failed to initialize EGL\n$")
set_tests_properties(real-egl.wayland real-egl.wayland-no-compositor PROPERTIES TIMEOUT 60)

# glvnd with no vendor library to hand the calls to.
add_probe_test(real-egl.glvnd-no-vendor ${clean}
  ENV "__EGL_VENDOR_LIBRARY_FILENAMES=${CMAKE_CURRENT_BINARY_DIR}/no-such-vendor.json"
  STATUS 1 STDERR "no display found\n")
