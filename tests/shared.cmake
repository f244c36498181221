# What every concern file of the suite uses, set here once and first: the facts
# about this build, the stand-in libEGL, and the helpers that register tests.
# Only the facts listed in block(PROPAGATE) below leave this file
# (tests/README.md lists them too), and each concern file is included in a
# block of its own, so none sees another's variables and they can be included
# in any order. What a probe test is, add_probe_test and the facts its callers
# pass it, is tools/probe-test.cmake's, included next.

# --- helpers ---------------------------------------------------------------------

# find_tool(<VAR> <doc> <name>...): VAR is the first of the names found, or the
# first name itself, so that a test that runs it fails saying what is missing.
function(find_tool var doc)
  find_program(${var} NAMES ${ARGN} DOC "${doc}")
  if(NOT ${var})
    list(GET ARGN 0 first)
    set(${var} "${first}" PARENT_SCOPE)
  endif()
endfunction()

# --- registering tests -----------------------------------------------------------

# Every test's name begins with its label: "binary.install" is labelled binary.
#   add_labelled_test(<label>.<name> <add_test COMMAND arguments...>)
function(add_labelled_test name)
  string(REGEX REPLACE "\\..*" "" label "${name}")
  add_test(NAME ${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS ${label})
endfunction()

# --- facts about the build -------------------------------------------------------

block(PROPAGATE tools checks release_build hardened fortified installed_files compile_commands
  egl_def_file deb_arch man_page configure_like_this OBJDUMP WINDRES READELF)

set(tools "${CMAKE_CURRENT_SOURCE_DIR}/tools")
set(checks "${CMAKE_CURRENT_SOURCE_DIR}/checks")
set(compile_commands "${PROJECT_BINARY_DIR}/compile_commands.json")
# The calls the probe may import from EGL, and the manual page as built.
set(egl_def_file "${EGL_DEF_FILE}")
set(man_page "${PROJECT_BINARY_DIR}/doc/eglprobe.1")

# Only release builds are packaged and checked for fortification; hardened ones
# are also checked for the hardening flags.
set(release_build FALSE)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT EGLPROBE_SANITIZE)
  set(release_build TRUE)
endif()
set(hardened FALSE)
if(release_build AND EGLPROBE_HARDEN AND NOT WIN32)
  set(hardened TRUE)
endif()

# The checked call that fortification leaves in the probe: GCC turns printf into
# glibc's __printf_chk. Clang cannot (glibc fortifies printf only for GCC), and
# nothing else in the probe is fortifiable.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(fortified __printf_chk)
else()
  set(fortified none)
endif()

# Debian's name for the target's architecture (amd64, ppc64el, s390x, ...), on
# Linux: what its package is named and labelled with (cmake/debian-arch.cmake).
set(deb_arch "${EGLPROBE_DEB_ARCH}")

# How to configure these sources again as this build is, elsewhere: generator,
# compiler or toolchain, and staged headers.
set(configure_like_this -G "${CMAKE_GENERATOR}")
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND configure_like_this "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}")
else()
  list(APPEND configure_like_this "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}")
endif()
if(EGL_HEADER_SOURCE)
  list(APPEND configure_like_this "-DEGL_HEADER_SOURCE=${EGL_HEADER_SOURCE}")
endif()

# What `cmake --install` puts below its prefix, and so what a package holds; the
# tools take it as one argument, comma-separated (a ;-list would not stay one).
if(WIN32)
  set(installed_files eglprobe.exe README.txt LICENSE.txt CHANGELOG.txt)
else()
  set(installed_files bin/eglprobe "${CMAKE_INSTALL_MANDIR}/man1/eglprobe.1")
  foreach(doc README.md copyright changelog)
    list(APPEND installed_files "${CMAKE_INSTALL_DOCDIR}/${doc}")
  endforeach()
endif()
list(JOIN installed_files "," installed_files)

# The binary tools that read the target's executables back: for Windows builds
# of either dialect GNU's, whose objdump prints PE import tables and whose windres
# decompiles resources.
if(WIN32)
  find_tool(OBJDUMP "objdump for PE, from Debian's binutils-mingw-w64-x86-64" x86_64-w64-mingw32-objdump)
  find_tool(WINDRES "windres, from Debian's binutils-mingw-w64-x86-64" x86_64-w64-mingw32-windres)
else()
  find_tool(READELF "readelf, from Debian's binutils package" readelf)
endif()

# --- the stand-in libEGL ---------------------------------------------------------

include("${CMAKE_CURRENT_SOURCE_DIR}/standin/standin.cmake")

endblock()
