# Sets EGLPROBE_DEB_ARCH to Debian's name for the target's architecture (amd64,
# ppc64el, s390x, ...), from the compiler's multiarch folder (a native build
# without one, or without dpkg-architecture: this machine's), or to "" where there is none (Windows, or no
# dpkg): what a Linux build's package is named and labelled with, and the
# suffix of the :arch packages a cross build needs. The one place it is
# worked out.

set(EGLPROBE_DEB_ARCH "")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_LIBRARY_ARCHITECTURE)
  find_program(DPKG_ARCHITECTURE dpkg-architecture DOC "dpkg-architecture, from Debian's dpkg-dev")
  if(DPKG_ARCHITECTURE)
    execute_process(
      COMMAND "${DPKG_ARCHITECTURE}" -qDEB_HOST_ARCH "-t${CMAKE_LIBRARY_ARCHITECTURE}"
      OUTPUT_VARIABLE EGLPROBE_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT EGLPROBE_DEB_ARCH AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg --print-architecture
    OUTPUT_VARIABLE EGLPROBE_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
