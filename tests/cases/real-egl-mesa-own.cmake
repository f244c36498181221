# Mesa's own libEGL, without glvnd (label real-egl), in a build configured
# against it alone (EGLPROBE_MESA_OWN, the ci-mesa-own preset), as systems
# without glvnd and boards' SDKs give it: each run finds Mesa's libEGL.so.1
# through LD_LIBRARY_PATH, as the probe itself names no folder. What that
# Mesa answers, built with the surfaceless and X11 platforms: surfaceless, an
# X server of the run's own, X11 with no server, no platform named with and
# without a server, an unknown platform name, glvnd's vendor files (which it
# does not read), a driver that is not there, and the device platform, where
# the library itself crashes. None of them may reach the stand-in.
# The rows tell that Mesa from another libEGL: configured against a copy of
# build/mesa-own whose prefix/lib/libEGL.so.1 is the stand-in, every one
# fails (and so does binary.mesa-own-loads); against glvnd's, the
# vendor-files and device rows do, and binary.mesa-own-loads.

if(NOT EGLPROBE_MESA_OWN)
  return()
endif()

# Which Mesa answers: scripts/build-mesa-own.sh writes "Debian mesa VERSION".
set(built_from "${EGLPROBE_MESA_OWN}/built-from")
if(NOT EXISTS "${built_from}")
  message(FATAL_ERROR "EGLPROBE_MESA_OWN is ${EGLPROBE_MESA_OWN}, which holds no Mesa: "
    "scripts/build-mesa-own.sh ${EGLPROBE_MESA_OWN} builds it")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${built_from}")
file(STRINGS "${built_from}" built LIMIT_COUNT 1)
if(NOT built MATCHES "^Debian mesa ([0-9]+:)?([0-9]+\\.[0-9]+)")
  message(FATAL_ERROR "${built_from} says \"${built}\", not \"Debian mesa VERSION\"")
endif()
set(mesa ${CMAKE_MATCH_2})
set(lib "${EGLPROBE_MESA_OWN}/prefix/lib")

# Where 22.3 and 25.0 differ: the version softpipe reports, and how often a
# driver that is not there is reported.
set(no_screen "libEGL warning: egl: failed to create dri2 screen\n")
if(mesa VERSION_LESS 25)
  set(config "^EGL: 1\\.4\n${config_line}$")
else()
  set(config "^EGL: 1\\.5\n${config_line}$")
  string(APPEND no_screen "libEGL warning: DRI2: failed to create screen\n")
endif()
set(init_fails "failed to initialize EGL\n")
set(unknown_platform "libEGL warning: invalid EGL_PLATFORM given\n")

# One run: stdout "config" is the version and a configuration line.
#   mesa_own(<name> <EGL_PLATFORM, "" for none> <status> <stdout> <stderr>
#            [ENV <VAR=VALUE>...] [PREFIX <command>...])
function(mesa_own name platform status stdout stderr)
  cmake_parse_arguments(PARSE_ARGV 5 row "" "" "ENV;PREFIX")
  set(env "LD_LIBRARY_PATH=${lib}" ${row_ENV})
  if(platform)
    list(APPEND env "EGL_PLATFORM=${platform}")
  endif()
  set(out STDOUT "${stdout}")
  if(stdout STREQUAL "config")
    set(out STDOUT_MATCH "${config}")
  endif()
  add_probe_test(real-egl.mesa-own-${name} ENV ${env} ${egl_session_unset} PREFIX ${row_PREFIX}
    STATUS ${status} ${out} STDERR "${stderr}")
endfunction()

# Built with X11, Mesa guesses it where no platform is named, or one it does
# not know. It reads none of glvnd's variables: a vendor file that names
# nothing changes nothing. A driver that is not there fails the display's
# initialisation. The device platform has no default display, and Mesa
# dereferences that in eglInitialize (SIGSEGV, status 139, with a shell's
# status through with_status): the probe does not catch a signal.
#        name                    platform     status stdout  stderr                          more
mesa_own(surfaceless             surfaceless  0      config  "")
mesa_own(x11                     x11          0      config  ""                              PREFIX ${with_xvfb})
mesa_own(x11-no-server           x11          1      ""      "${init_fails}")
mesa_own(no-platform-x11         ""           0      config  ""                              PREFIX ${with_xvfb})
mesa_own(no-platform-no-display  ""           1      ""      "${init_fails}")
mesa_own(unknown-platform        bogus        1      ""      "${unknown_platform}${init_fails}")
mesa_own(glvnd-vendor-files      surfaceless  0      config  ""                              ENV "__EGL_VENDOR_LIBRARY_FILENAMES=${CMAKE_CURRENT_BINARY_DIR}/no-such-vendor.json")
mesa_own(missing-driver          surfaceless  1      ""      "${no_screen}${init_fails}"     ENV GALLIUM_DRIVER=bogus)
mesa_own(device                  device       139    ""      ""                              PREFIX ${with_status})
