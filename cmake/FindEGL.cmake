# FindEGL: the EGL headers and library, for find_package(EGL). It only finds:
# what to do when they are missing is the caller's.
#
# Defines
#   EGL::EGL          imported target: the library to link and its include folder
#   EGL_FOUND         true when both were found
#   EGL_VERSION       the newest EGL version the headers declare (1.5)
#   EGL_LIBRARIES     the library EGL::EGL links
#   EGL_INCLUDE_DIRS  its include folder
# Cache variables a user may set
#   EGL_INCLUDE_DIR   folder holding EGL/egl.h
#   EGL_LIBRARY       the library (libEGL.so)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(PC_EGL QUIET egl)
  endif()
endif()
find_path(EGL_INCLUDE_DIR EGL/egl.h HINTS ${PC_EGL_INCLUDE_DIRS} DOC "Folder holding EGL/egl.h")
find_library(EGL_LIBRARY NAMES EGL HINTS ${PC_EGL_LIBRARY_DIRS} DOC "The EGL library (libEGL.so)")
mark_as_advanced(EGL_INCLUDE_DIR EGL_LIBRARY)

# egl.h declares each version it covers: EGL_VERSION_1_0 up to the newest.
unset(EGL_VERSION)
if(EGL_INCLUDE_DIR AND EXISTS "${EGL_INCLUDE_DIR}/EGL/egl.h")
  file(STRINGS "${EGL_INCLUDE_DIR}/EGL/egl.h" _egl_versions REGEX "^#define EGL_VERSION_[0-9]+_[0-9]+ 1")
  foreach(_egl_line IN LISTS _egl_versions)
    string(REGEX REPLACE ".*EGL_VERSION_([0-9]+)_([0-9]+).*" "\\1.\\2" _egl_line "${_egl_line}")
    if(NOT DEFINED EGL_VERSION OR _egl_line VERSION_GREATER EGL_VERSION)
      set(EGL_VERSION "${_egl_line}")
    endif()
  endforeach()
  unset(_egl_versions)
  unset(_egl_line)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(EGL
  REQUIRED_VARS EGL_LIBRARY EGL_INCLUDE_DIR
  VERSION_VAR EGL_VERSION)

if(EGL_FOUND)
  set(EGL_LIBRARIES "${EGL_LIBRARY}")
  set(EGL_INCLUDE_DIRS "${EGL_INCLUDE_DIR}")
  if(NOT TARGET EGL::EGL)
    add_library(EGL::EGL UNKNOWN IMPORTED)
    set_target_properties(EGL::EGL PROPERTIES
      IMPORTED_LOCATION "${EGL_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${EGL_INCLUDE_DIR}")
  endif()
endif()
