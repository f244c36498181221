# FindEGL: the EGL headers and library, for find_package(EGL REQUIRED).
#
# Defines
#   EGL::EGL          imported target: the library to link and its include folder
#   EGL_FOUND         true when both were found
#   EGL_LIBRARIES     the library EGL::EGL links
#   EGL_DEF_FILE      the project's list of the calls eglprobe imports
#                     (libEGL.def), from which Windows import libraries are made
# Cache variables a user may set
#   EGL_INCLUDE_DIR    folder holding EGL/egl.h
#   EGL_LIBRARY        the library (libEGL.so); not on Windows, where the build
#                      makes its own import library, by name, from libEGL.def
#   EGL_HEADER_SOURCE  folder holding EGL/ and KHR/ to copy into the build tree
#                      and compile against (cross builds)
# Reads EGLPROBE_DEB_ARCH, to name the target's package in a cross build's
# message (libegl-dev:i386).

set(EGL_DEF_FILE "${CMAKE_CURRENT_LIST_DIR}/libEGL.def")

# A cross build must not see the host's C headers, so it compiles against a copy
# of just the EGL/ and KHR/ folders of the host's EGL development package.
set(EGL_HEADER_SOURCE "" CACHE PATH
  "Folder holding EGL/ and KHR/ headers to copy into the build tree (cross builds)")
if(EGL_HEADER_SOURCE)
  set(staged "${CMAKE_BINARY_DIR}/egl-include")
  file(REMOVE_RECURSE "${staged}")
  file(COPY "${EGL_HEADER_SOURCE}/EGL" "${EGL_HEADER_SOURCE}/KHR" DESTINATION "${staged}")
  set(EGL_INCLUDE_DIR "${staged}" CACHE PATH "Folder holding EGL/egl.h" FORCE)
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(PC_EGL QUIET egl)
  endif()
endif()
find_path(EGL_INCLUDE_DIR EGL/egl.h HINTS ${PC_EGL_INCLUDE_DIRS} DOC "Folder holding EGL/egl.h")

if(WIN32)
  # Any libEGL.dll exports these calls under these names, so the import library
  # is made here, importing by name: one from a particular implementation (ANGLE
  # numbers its exports) may import by ordinal and bind the .exe to that one DLL.
  # Made under a relative name: dlltool names a symbol after the path it is
  # given, and that symbol would carry the build path into the .exe.
  if(EGL_LIBRARY)
    message(STATUS "EGL_LIBRARY is not linked on Windows: the calls are imported by name "
      "from whichever libEGL.dll is beside eglprobe.exe")
  endif()
  if(MSVC)
    set(egl_import libEGL.lib)
  else()
    set(egl_import libEGL.dll.a)
  endif()
  if(CMAKE_DLLTOOL)
    # GNU dlltool and llvm-dlltool take the same short options.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(machine i386:x86-64)
    else()
      set(machine i386)
    endif()
    set(make_import "${CMAKE_DLLTOOL}" -m ${machine} -d "${EGL_DEF_FILE}" -D libEGL.dll -l ${egl_import})
  else()
    # MSVC's lib.exe, which sits beside cl.exe.
    get_filename_component(compiler_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
    find_program(MSVC_LIB_EXE lib HINTS "${compiler_dir}" REQUIRED
      DOC "MSVC's lib.exe, which makes the libEGL.dll import library")
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(machine x64)
    else()
      set(machine x86)
    endif()
    set(make_import "${MSVC_LIB_EXE}" /nologo "/def:${EGL_DEF_FILE}" /name:libEGL.dll /machine:${machine}
      "/out:${egl_import}")
  endif()
  execute_process(COMMAND ${make_import} WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    RESULT_VARIABLE import_result)
  if(NOT import_result EQUAL 0)
    message(FATAL_ERROR "could not make the libEGL.dll import library: ${make_import}")
  endif()
  set(EGL_LIBRARIES "${CMAKE_BINARY_DIR}/${egl_import}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${EGL_DEF_FILE}")
else()
  find_library(EGL_LIBRARY NAMES EGL HINTS ${PC_EGL_LIBRARY_DIRS} DOC "The EGL library (libEGL.so)")
  set(EGL_LIBRARIES "${EGL_LIBRARY}")
endif()

# Only what exists counts: a search re-rooted elsewhere can name a path that does not.
if(NOT EXISTS "${EGL_INCLUDE_DIR}/EGL/egl.h")
  set(EGL_INCLUDE_DIR EGL_INCLUDE_DIR-NOTFOUND)
endif()
if(NOT EXISTS "${EGL_LIBRARIES}")
  set(EGL_LIBRARIES EGL_LIBRARIES-NOTFOUND)
endif()

set(egl_package libegl-dev)
if(CMAKE_CROSSCOMPILING AND EGLPROBE_DEB_ARCH)
  # A cross build needs the target's copy of the library.
  string(APPEND egl_package ":${EGLPROBE_DEB_ARCH}")
endif()
string(CONCAT egl_missing
  "EGL headers or library not found. On Debian, install the package ${egl_package} "
  "(apt-get install ${egl_package}). Elsewhere, pass -DEGL_INCLUDE_DIR=<folder with EGL/egl.h> "
  "and -DEGL_LIBRARY=<libEGL library>.")
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(EGL
  REQUIRED_VARS EGL_LIBRARIES EGL_INCLUDE_DIR
  REASON_FAILURE_MESSAGE "${egl_missing}")

if(EGL_FOUND AND NOT TARGET EGL::EGL)
  add_library(EGL::EGL UNKNOWN IMPORTED)
  set_target_properties(EGL::EGL PROPERTIES
    IMPORTED_LOCATION "${EGL_LIBRARIES}"
    INTERFACE_INCLUDE_DIRECTORIES "${EGL_INCLUDE_DIR}")
endif()
