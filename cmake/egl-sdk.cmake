# EGL_DEF_FILE: the project's list of the calls the probe imports from EGL
# (libEGL.def), which the tests check the binary against.
#
# A Windows build has no EGL SDK to find: EGL::EGL is made here, an imported
# target whose
# - headers are those of EGL_HEADER_SOURCE (cache; a user may set it), a folder
#   holding EGL/ and KHR/, copied into the build tree, as a cross build must not
#   see the host's other C headers; or else the folder EGL_INCLUDE_DIR (cache)
#   names or find_path finds;
# - import library (IMPORTED_IMPLIB) is made at build time from libEGL.def, so
#   the calls are imported by name: any libEGL.dll exports them under these
#   names, while an implementation's own library may import by ordinal (ANGLE
#   numbers its exports) and bind the .exe to that one DLL.
# Other builds find EGL with FindEGL.cmake.

set(EGL_DEF_FILE "${CMAKE_CURRENT_LIST_DIR}/libEGL.def")
if(NOT WIN32)
  return()
endif()

set(EGL_HEADER_SOURCE "" CACHE PATH
  "Windows builds: folder holding EGL/ and KHR/ headers to copy into the build tree")
mark_as_advanced(EGL_HEADER_SOURCE)
if(EGL_HEADER_SOURCE)
  set(_egl_include "${PROJECT_BINARY_DIR}/egl-include")
  file(REMOVE_RECURSE "${_egl_include}")
  file(COPY "${EGL_HEADER_SOURCE}/EGL" "${EGL_HEADER_SOURCE}/KHR" DESTINATION "${_egl_include}")
else()
  find_path(EGL_INCLUDE_DIR EGL/egl.h DOC "Folder holding EGL/egl.h")
  set(_egl_include "${EGL_INCLUDE_DIR}")
endif()
if(NOT EXISTS "${_egl_include}/EGL/egl.h")
  message(FATAL_ERROR "EGL's headers not found: pass -DEGL_HEADER_SOURCE=<folder with EGL/ and KHR/> "
    "or -DEGL_INCLUDE_DIR=<folder with EGL/egl.h>")
endif()
if(DEFINED CACHE{EGL_LIBRARY} AND EGL_LIBRARY)
  message(STATUS "EGL_LIBRARY is not linked on Windows: the calls are imported by name "
    "from whichever libEGL.dll is beside eglprobe.exe")
endif()

# Made under a relative name, in the build folder: dlltool names a symbol after
# the path it is given, and that symbol would carry the build path into the .exe.
if(MSVC)
  set(_egl_import libEGL.lib)
else()
  set(_egl_import libEGL.dll.a)
endif()
if(CMAKE_DLLTOOL)
  # GNU dlltool and llvm-dlltool take the same short options.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_egl_machine i386:x86-64)
  else()
    set(_egl_machine i386)
  endif()
  set(_egl_make "${CMAKE_DLLTOOL}" -m ${_egl_machine} -d "${EGL_DEF_FILE}" -D libEGL.dll -l ${_egl_import})
else()
  # MSVC's lib.exe, which sits beside cl.exe.
  get_filename_component(_egl_compiler_dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
  find_program(MSVC_LIB_EXE lib HINTS "${_egl_compiler_dir}" REQUIRED
    DOC "MSVC's lib.exe, which makes the libEGL.dll import library")
  mark_as_advanced(MSVC_LIB_EXE)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_egl_machine x64)
  else()
    set(_egl_machine x86)
  endif()
  set(_egl_make "${MSVC_LIB_EXE}" /nologo "/def:${EGL_DEF_FILE}" /name:libEGL.dll /machine:${_egl_machine}
    "/out:${_egl_import}")
endif()
# GNU dlltool leaves two empty temporary files behind each run: in a folder of
# the build's own, emptied afterwards, rather than in TMPDIR or /tmp.
set(_egl_scratch "${PROJECT_BINARY_DIR}/egl-import-library.tmp")
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/${_egl_import}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_egl_scratch}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${_egl_scratch}"
  COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${_egl_scratch}" ${_egl_make}
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_egl_scratch}"
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}"
  DEPENDS "${EGL_DEF_FILE}"
  COMMENT "Making the libEGL.dll import library from libEGL.def"
  VERBATIM)
add_custom_target(egl-import-library DEPENDS "${PROJECT_BINARY_DIR}/${_egl_import}")

add_library(EGL::EGL SHARED IMPORTED)
set_target_properties(EGL::EGL PROPERTIES
  IMPORTED_IMPLIB "${PROJECT_BINARY_DIR}/${_egl_import}"
  INTERFACE_INCLUDE_DIRECTORIES "${_egl_include}")
# Whatever links EGL::EGL is built after the import library.
add_dependencies(EGL::EGL egl-import-library)

unset(_egl_include)
unset(_egl_import)
unset(_egl_machine)
unset(_egl_make)
unset(_egl_scratch)
unset(_egl_compiler_dir)
