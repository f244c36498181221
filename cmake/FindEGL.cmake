# FindEGL: the EGL headers and library, for find_package(EGL REQUIRED).
#
# Defines
#   EGL::EGL          imported target: the library to link and its include folder
#   EGL_FOUND         true when both were found
#   EGL_LIBRARIES     the library EGL::EGL links
# Cache variables a user may set
#   EGL_INCLUDE_DIR   folder holding EGL/egl.h
#   EGL_LIBRARY       the library (libEGL.so)
# Reads EGLPROBE_DEB_ARCH, to name the target's package in a cross build's
# message (libegl-dev:i386). A build for Windows makes its headers and import
# library first (egl-sdk.cmake), and this finds those.

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(PC_EGL QUIET egl)
  endif()
endif()
find_path(EGL_INCLUDE_DIR EGL/egl.h HINTS ${PC_EGL_INCLUDE_DIRS} DOC "Folder holding EGL/egl.h")
find_library(EGL_LIBRARY NAMES EGL HINTS ${PC_EGL_LIBRARY_DIRS} DOC "The EGL library (libEGL.so)")
mark_as_advanced(EGL_INCLUDE_DIR EGL_LIBRARY)
set(EGL_LIBRARIES "${EGL_LIBRARY}")

# Only what exists counts: a search re-rooted elsewhere can name a path that does not.
if(NOT EXISTS "${EGL_INCLUDE_DIR}/EGL/egl.h")
  set(EGL_INCLUDE_DIR EGL_INCLUDE_DIR-NOTFOUND)
endif()
if(NOT EXISTS "${EGL_LIBRARIES}")
  set(EGL_LIBRARIES EGL_LIBRARIES-NOTFOUND)
endif()

set(_egl_package libegl-dev)
if(CMAKE_CROSSCOMPILING AND EGLPROBE_DEB_ARCH)
  # A cross build needs the target's copy of the library.
  string(APPEND _egl_package ":${EGLPROBE_DEB_ARCH}")
endif()
string(CONCAT _egl_missing
  "EGL headers or library not found. On Debian, install the package ${_egl_package} "
  "(apt-get install ${_egl_package}). Elsewhere, pass -DEGL_INCLUDE_DIR=<folder with EGL/egl.h> "
  "and -DEGL_LIBRARY=<libEGL library>.")
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(EGL
  REQUIRED_VARS EGL_LIBRARIES EGL_INCLUDE_DIR
  REASON_FAILURE_MESSAGE "${_egl_missing}")
unset(_egl_package)
unset(_egl_missing)

if(EGL_FOUND AND NOT TARGET EGL::EGL)
  add_library(EGL::EGL UNKNOWN IMPORTED)
  set_target_properties(EGL::EGL PROPERTIES
    IMPORTED_LOCATION "${EGL_LIBRARIES}"
    INTERFACE_INCLUDE_DIRECTORIES "${EGL_INCLUDE_DIR}")
endif()
