# The machine's real EGL (label real-egl), in every Linux build, through the
# emulator where the target needs one: Mesa's surfaceless platform, a real X
# server (also with stdout closed), X11 with no server, a real Wayland
# compositor (weston, headless), a Wayland name with none behind it and no
# XDG_RUNTIME_DIR at all, no platform named and no display, an unknown platform
# name with and without an X server, glvnd with no vendor library, the device
# platform, and GBM and DRM without a DRM device. None of them may reach the
# stand-in.

# A build against Mesa's own libEGL has rows of its own
# (real-egl-mesa-own.cmake): these expect glvnd's answers.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR EGLPROBE_MESA_OWN)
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

# A platform name Mesa does not know: a warning, then the guess it makes with
# no platform named, X11 (and without an X server, a failure, below).
set(unknown_platform "libEGL warning: invalid EGL_PLATFORM given\n")
add_probe_test(real-egl.unknown-platform-x11 ENV EGL_PLATFORM=bogus ${egl_session_unset}
  PREFIX ${with_xvfb} STATUS 0 STDOUT_MATCH "${real_config}" STDERR "${unknown_platform}")

# The runs where the machine's EGL gives the probe no display, or none it can
# initialise: each exits with status 1 and nothing on stdout, the probe's line
# last on stderr, after what the library said first, if anything. FIRST_MATCH
# makes that a pattern, for a library that says it more than once.
#   real_egl_fails(<name> <EGL_PLATFORM, "" for none> <library first> <probe's line>
#                  [FIRST_MATCH] [ENV <VAR=VALUE>...] [PREFIX <command>...])
function(real_egl_fails name platform first line)
  cmake_parse_arguments(PARSE_ARGV 4 row "FIRST_MATCH" "" "ENV;PREFIX")
  set(env ${row_ENV})
  if(platform)
    list(PREPEND env "EGL_PLATFORM=${platform}")
  endif()
  if(row_FIRST_MATCH)
    string(REGEX REPLACE "([][+.*?^$()|\\])" "\\\\\\1" line "${line}")
    set(stderr STDERR_MATCH "^${first}${line}$")
  else()
    set(stderr STDERR "${first}${line}")
  endif()
  add_probe_test(real-egl.${name} ENV ${env} ${egl_session_unset} PREFIX ${row_PREFIX}
    STATUS 1 ${stderr})
endfunction()

set(init_fails "failed to initialize EGL\n")
set(no_display "no display found\n")
# Without XDG_RUNTIME_DIR, Wayland's client library complains, more than once;
# with a runtime folder but no compositor in it, it says nothing, with Mesa
# 22.3 and 25.0 alike.
set(no_runtime_dir "(error: XDG_RUNTIME_DIR is invalid or not set in the environment\\.\n)+")
# With no platform named, Mesa guesses from the session: X11, which needs
# DISPLAY. glvnd with no vendor library has none to hand the calls to. Mesa's
# device platform has no default display: it takes one only from
# eglGetPlatformDisplay, which the probe does not call. GBM and DRM need a DRM
# device (disabled below where the machine has one).
#              name                         platform  library first          probe's line     more
real_egl_fails(x11-no-server                x11       ""                     "${init_fails}")
real_egl_fails(wayland-no-compositor        wayland   ""                     "${init_fails}"  PREFIX ${with_weston} --no-compositor)
real_egl_fails(wayland-no-runtime-dir       wayland   "${no_runtime_dir}"    "${init_fails}"  FIRST_MATCH)
real_egl_fails(no-platform-no-display       ""        ""                     "${init_fails}")
real_egl_fails(unknown-platform-no-display  bogus     "${unknown_platform}"  "${init_fails}")
real_egl_fails(glvnd-no-vendor              ""        ""                     "${no_display}"  ENV "__EGL_VENDOR_LIBRARY_FILENAMES=${CMAKE_CURRENT_BINARY_DIR}/no-such-vendor.json")
real_egl_fails(device                       device    ""                     "${no_display}")
real_egl_fails(gbm-no-device                gbm       ""                     "${init_fails}")
real_egl_fails(drm-no-device                drm       ""                     "${init_fails}")

set_tests_properties(real-egl.wayland real-egl.wayland-no-compositor PROPERTIES TIMEOUT 60)
# Where the machine has a DRM device, the answer is its driver's, and these
# cannot hold.
foreach(platform gbm drm)
  if(EXISTS /dev/dri)
    message(STATUS "real-egl.${platform}-no-device is disabled: this machine has /dev/dri")
    set_tests_properties(real-egl.${platform}-no-device PROPERTIES DISABLED TRUE)
  endif()
endforeach()
