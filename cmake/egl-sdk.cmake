# What a build compiles and links against where the system gives no EGL SDK
# (cross builds for Windows), made here before find_package(EGL) looks:
# - EGL_HEADER_SOURCE (cache; a user may set it): a folder holding EGL/ and KHR/.
#   A cross build must not see the host's C headers, so just those two folders
#   are copied into the build tree, and EGL_INCLUDE_DIR names the copy.
# - On Windows, the libEGL.dll import library, made from the project's list of
#   the calls the probe imports (libEGL.def, EGL_DEF_FILE), by name: any
#   libEGL.dll exports them under these names, while an implementation's own
#   library may import by ordinal (ANGLE numbers its exports) and bind the .exe
#   to that one DLL. EGL_LIBRARY names it, whatever the cache says.

set(EGL_DEF_FILE "${CMAKE_CURRENT_LIST_DIR}/libEGL.def")

set(EGL_HEADER_SOURCE "" CACHE PATH
  "Folder holding EGL/ and KHR/ headers to copy into the build tree (cross builds)")
mark_as_advanced(EGL_HEADER_SOURCE)
if(EGL_HEADER_SOURCE)
  set(_egl_staged "${CMAKE_BINARY_DIR}/egl-include")
  file(REMOVE_RECURSE "${_egl_staged}")
  file(COPY "${EGL_HEADER_SOURCE}/EGL" "${EGL_HEADER_SOURCE}/KHR" DESTINATION "${_egl_staged}")
  set(EGL_INCLUDE_DIR "${_egl_staged}" CACHE PATH "Folder holding EGL/egl.h" FORCE)
  unset(_egl_staged)
endif()

if(WIN32)
  if(EGL_LIBRARY)
    message(STATUS "EGL_LIBRARY is not linked on Windows: the calls are imported by name "
      "from whichever libEGL.dll is beside eglprobe.exe")
  endif()
  # Made under a relative name: dlltool names a symbol after the path it is
  # given, and that symbol would carry the build path into the .exe.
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
  execute_process(COMMAND ${_egl_make} WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    RESULT_VARIABLE _egl_result)
  if(NOT _egl_result EQUAL 0)
    message(FATAL_ERROR "could not make the libEGL.dll import library: ${_egl_make}")
  endif()
  # A plain variable, which find_library() takes as found.
  set(EGL_LIBRARY "${CMAKE_BINARY_DIR}/${_egl_import}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${EGL_DEF_FILE}")
  unset(_egl_import)
  unset(_egl_machine)
  unset(_egl_make)
  unset(_egl_compiler_dir)
  unset(_egl_result)
endif()
