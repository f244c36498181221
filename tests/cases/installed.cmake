# An eglprobe .deb made elsewhere (label installed): the Debian 12 host's ci
# build's, handed into the Debian 13 root by scripts/test-debian13.sh, installed
# on this machine with apt-get, which resolves its dependencies from this
# machine's archive; its manual page found by man; the installed
# /usr/bin/eglprobe run against this machine's Mesa (surfaceless, X11 under
# Xvfb, a headless weston); and apt-get remove leaving none of its files.
# Registered only where EGLPROBE_INSTALL_DEB names the .deb, as the ci preset
# does from the environment variable of that name: installing changes the
# system, so the tool refuses outside a root file system made for the tests.

set(EGLPROBE_INSTALL_DEB "" CACHE FILEPATH
  "An eglprobe .deb of this architecture to install and test (only in a test root)")
if(NOT EGLPROBE_INSTALL_DEB OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING)
  return()
endif()

set(deb "${EGLPROBE_INSTALL_DEB}")
foreach(step install remove)
  add_labelled_test(installed.apt-${step} COMMAND sh "${checks}/check-installed.sh" ${step} --deb "${deb}")
endforeach()
set_tests_properties(installed.apt-install PROPERTIES FIXTURES_SETUP installed)
set_tests_properties(installed.apt-remove PROPERTIES FIXTURES_CLEANUP installed)
# apt-get, one at a time (readme.cmake's tests call it too).
set_tests_properties(installed.apt-install installed.apt-remove PROPERTIES RESOURCE_LOCK apt)

set(installed_probe /usr/bin/eglprobe)
add_probe_test(installed.surfaceless PROBE ${installed_probe} ENV EGL_PLATFORM=surfaceless ${egl_session_unset}
  STATUS 0 STDOUT_MATCH "${real_config}")
add_probe_test(installed.x11 PROBE ${installed_probe} ENV EGL_PLATFORM=x11 ${egl_session_unset}
  PREFIX ${with_xvfb} STATUS 0 STDOUT_MATCH "${real_config}")
add_probe_test(installed.wayland PROBE ${installed_probe} ENV EGL_PLATFORM=wayland ${egl_session_unset}
  PREFIX ${with_weston} STATUS 0 STDOUT "EGL: 1.5\nCould not get config for EGL display\n")
set_tests_properties(installed.surfaceless installed.x11 installed.wayland PROPERTIES FIXTURES_REQUIRED installed)
