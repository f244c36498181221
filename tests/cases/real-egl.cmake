# The machine's real EGL (label real-egl), in every Linux build, through the
# emulator where the target needs one: Mesa's surfaceless platform, a real X
# server (also with stdout closed), X11 with no server, a real Wayland
# compositor (weston, headless), a Wayland name with none behind it and no
# XDG_RUNTIME_DIR at all, no platform named and no display, an unknown platform
# name with and without an X server, glvnd with no vendor library, the device
# platform, and GBM and DRM without a DRM device. None of them may reach the
# stand-in.

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# Mesa's software renderer with no display or GPU (surfaceless), the one a
# package's build runs too; an X server of the test's own (also with stdout
# closed, where the X connection would take its descriptor and the report);
# and a headless weston: the check that the package's as-installed test
# (debian/tests) runs too, which holds what each must answer.
set(check_real_egl sh "${checks}/check-real-egl.sh")
add_labelled_test(real-egl.surfaceless COMMAND ${check_real_egl} surfaceless --
  ${CMAKE_CROSSCOMPILING_EMULATOR} "$<TARGET_FILE:eglprobe>")
if(EGLPROBE_TESTS STREQUAL "build-time")
  return()
endif()
foreach(case x11 x11-closed-stdout wayland)
  add_labelled_test(real-egl.${case} COMMAND ${check_real_egl} ${case} --
    ${CMAKE_CROSSCOMPILING_EMULATOR} "$<TARGET_FILE:eglprobe>")
endforeach()
add_probe_test(real-egl.x11-no-server ENV EGL_PLATFORM=x11 ${egl_session_unset}
  STATUS 1 STDERR "failed to initialize EGL\n")
# On Wayland, every build's probe is a client of the host's weston, and
# Wayland's wire format is the byte order of the machine both run on: a target
# of the other byte order under qemu-user (s390x, big-endian, on a
# little-endian host) cannot talk to it, and would hang. There the test is
# disabled, which configuration says with the reason and CTest's summary lists
# ("Not Run (Disabled)").
set(wayland_skip "")
if(CMAKE_CROSSCOMPILING)
  # The host's byte order, as the host's od reads two bytes 01 00.
  execute_process(COMMAND sh -c "printf '\\001\\000' | od -An -tx2" OUTPUT_VARIABLE host_order
    COMMAND_ERROR_IS_FATAL ANY)
  string(STRIP "${host_order}" host_order)
  if(host_order STREQUAL "0001")
    set(host_order LITTLE_ENDIAN)
  elseif(host_order STREQUAL "0100")
    set(host_order BIG_ENDIAN)
  else()
    message(FATAL_ERROR "od read the bytes 01 00 as \"${host_order}\": the host's byte order is neither")
  endif()
  if(NOT CMAKE_CXX_BYTE_ORDER STREQUAL host_order)
    set(wayland_skip "the target is ${CMAKE_CXX_BYTE_ORDER} and the host ${host_order}: Wayland's wire format is the host's byte order, which this probe under qemu-user does not speak to the host's weston")
  endif()
endif()
if(wayland_skip)
  message(STATUS "real-egl.wayland is disabled: ${wayland_skip}")
  set_tests_properties(real-egl.wayland PROPERTIES DISABLED TRUE)
endif()
# With a runtime folder but no compositor in it, Wayland's client library
# says nothing (it speaks only without XDG_RUNTIME_DIR, below): the probe's
# line is the only one, with Mesa 22.3 and 25.0 alike.
add_probe_test(real-egl.wayland-no-compositor ENV EGL_PLATFORM=wayland ${egl_session_unset}
  PREFIX ${with_weston} --no-compositor
  STATUS 1 STDERR "failed to initialize EGL\n")
set_tests_properties(real-egl.wayland real-egl.wayland-no-compositor PROPERTIES TIMEOUT 60)

# With no platform named, Mesa guesses from the session: X11, which needs DISPLAY.
add_probe_test(real-egl.no-platform-no-display ${egl_session_unset}
  STATUS 1 STDERR "failed to initialize EGL\n")
# A platform name Mesa does not know: a warning, then the same guess.
set(unknown_platform "libEGL warning: invalid EGL_PLATFORM given\n")
add_probe_test(real-egl.unknown-platform-x11 ENV EGL_PLATFORM=bogus ${egl_session_unset}
  PREFIX ${with_xvfb} STATUS 0 STDOUT_MATCH "${real_config}" STDERR "${unknown_platform}")
add_probe_test(real-egl.unknown-platform-no-display ENV EGL_PLATFORM=bogus ${egl_session_unset}
  STATUS 1 STDERR "${unknown_platform}failed to initialize EGL\n")
# Without XDG_RUNTIME_DIR, Wayland's client library complains, more than once.
add_probe_test(real-egl.wayland-no-runtime-dir ENV EGL_PLATFORM=wayland ${egl_session_unset}
  STATUS 1
  STDERR_MATCH "^(error: XDG_RUNTIME_DIR is invalid or not set in the environment\\.\n)+failed to initialize EGL\n$")

# glvnd with no vendor library to hand the calls to.
add_probe_test(real-egl.glvnd-no-vendor ${egl_session_unset}
  ENV "__EGL_VENDOR_LIBRARY_FILENAMES=${CMAKE_CURRENT_BINARY_DIR}/no-such-vendor.json"
  STATUS 1 STDERR "no display found\n")

# Mesa's device platform has no default display: it takes one only from
# eglGetPlatformDisplay, which the probe does not call.
add_probe_test(real-egl.device ENV EGL_PLATFORM=device ${egl_session_unset}
  STATUS 1 STDERR "no display found\n")
# GBM and DRM need a DRM device: where the machine has none, EGL cannot be
# initialised. Where it has one, the answer is its driver's, and these cannot hold.
foreach(platform gbm drm)
  add_probe_test(real-egl.${platform}-no-device ENV EGL_PLATFORM=${platform} ${egl_session_unset}
    STATUS 1 STDERR "failed to initialize EGL\n")
  if(EXISTS /dev/dri)
    message(STATUS "real-egl.${platform}-no-device is disabled: this machine has /dev/dri")
    set_tests_properties(real-egl.${platform}-no-device PROPERTIES DISABLED TRUE)
  endif()
endforeach()
