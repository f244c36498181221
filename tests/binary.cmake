# The executable itself (label binary): what it links or imports, its hardening,
# and what `cmake --install` puts where. And the build description (label build):
# configuration without EGL stops and names the package to install.

if(MINGW)
  add_test(NAME binary.imports
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-binary.sh" imports "${CMAKE_OBJDUMP}"
            "$<TARGET_FILE:eglprobe>")
  add_test(NAME binary.version
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-binary.sh" version "${CMAKE_RC_COMPILER}"
            "$<TARGET_FILE:eglprobe>" "${PROJECT_VERSION}")
  set_tests_properties(binary.imports binary.version PROPERTIES LABELS binary)
endif()

if(NOT WIN32)
  find_program(READELF readelf DOC "readelf, from Debian's binutils package")
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT EGLPROBE_SANITIZE)
  add_test(NAME binary.linkage
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-binary.sh" linkage "${READELF}"
            "$<TARGET_FILE:eglprobe>")
  add_test(NAME binary.globals
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-binary.sh" globals "${READELF}"
            "$<TARGET_FILE:eglprobe>")
  set_tests_properties(binary.linkage binary.globals PROPERTIES LABELS binary)
endif()

set(release_build FALSE)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT EGLPROBE_SANITIZE)
  set(release_build TRUE)
endif()
if(release_build AND EGLPROBE_HARDEN AND NOT WIN32)
  # GCC turns printf into glibc's checked __printf_chk. Clang cannot (glibc
  # fortifies printf only for GCC), and nothing else here is fortifiable.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(fortified __printf_chk)
  else()
    set(fortified none)
  endif()
  add_test(NAME binary.hardening
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-binary.sh" hardening "${READELF}"
            "$<TARGET_FILE:eglprobe>" ${fortified})
  set_tests_properties(binary.hardening PROPERTIES LABELS binary)
endif()

if(WIN32)
  set(doc_files README.txt LICENSE.txt CHANGELOG.txt)
else()
  set(doc_files README.md copyright changelog.gz)
endif()
set(installed_files)
foreach(doc IN LISTS doc_files)
  cmake_path(APPEND EGLPROBE_INSTALL_DOCDIR ${doc} OUTPUT_VARIABLE path)
  cmake_path(NORMAL_PATH path)
  list(APPEND installed_files "${path}")
endforeach()
if(WIN32)
  list(APPEND installed_files eglprobe.exe)
else()
  list(APPEND installed_files bin/eglprobe "${CMAKE_INSTALL_MANDIR}/man1/eglprobe.1.gz")
endif()
add_test(NAME binary.install
  COMMAND ${CMAKE_COMMAND} "-DBUILD=${PROJECT_BINARY_DIR}" -DCONFIG=$<CONFIG>
          "-DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install" "-DPROBE=$<TARGET_FILE:eglprobe>"
          "-DEXPECTED=${installed_files}" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_install.cmake")
set_tests_properties(binary.install PROPERTIES LABELS binary)

# --- the build description -----------------------------------------------------------

# A native build names libegl-dev; a Linux cross build the target's, libegl-dev:i386.
if(NOT CMAKE_CROSSCOMPILING OR (CMAKE_SYSTEM_NAME STREQUAL "Linux" AND EGLPROBE_DEB_ARCH))
  set(package libegl-dev)
  if(CMAKE_CROSSCOMPILING)
    string(APPEND package ":${EGLPROBE_DEB_ARCH}")
  endif()
  add_test(NAME build.missing-egl
    COMMAND ${CMAKE_COMMAND} "-DSOURCE=${PROJECT_SOURCE_DIR}"
            "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/missing-egl" "-DGENERATOR=${CMAKE_GENERATOR}"
            "-DCXX=${CMAKE_CXX_COMPILER}" "-DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}"
            "-DPACKAGE=${package}" -P "${CMAKE_CURRENT_SOURCE_DIR}/check_missing_egl.cmake")
  set_tests_properties(build.missing-egl PROPERTIES LABELS build)
endif()

