# The packages, made by cpack from a release build: a .deb on Linux, a .zip for
# Windows. The same commit gives the same package bytes, wherever and whenever
# it is built: one date for every timestamp, UTC for the zip's local times, and
# modes that do not follow the builder's umask (the hooks in cmake/cpack/).
# Reads EGLPROBE_RELEASE_DATE (from CHANGELOG.md) and EGLPROBE_DEB_ARCH.

set(CPACK_PACKAGE_NAME eglprobe)
set(CPACK_PACKAGE_VENDOR "The eglprobe developers")
set(CPACK_PACKAGE_CONTACT "${EGLPROBE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
file(READ "${PROJECT_SOURCE_DIR}/doc/package-description.txt" CPACK_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${PROJECT_SOURCE_DIR}/doc/package-description.txt")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)

# The date is worked out when cpack runs, from what is known here.
find_package(Git QUIET)
set(CPACK_EGLPROBE_GIT "${GIT_EXECUTABLE}")
set(CPACK_EGLPROBE_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_EGLPROBE_RELEASE_DATE "${EGLPROBE_RELEASE_DATE}")
set(CPACK_EGLPROBE_EXECUTABLE "eglprobe${CMAKE_EXECUTABLE_SUFFIX}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack/package-date.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack/set-modes.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack/deb-member-modes.cmake")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  if(EGLPROBE_DEB_ARCH)
    # CPack would name the build machine's architecture.
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${EGLPROBE_DEB_ARCH}")
  endif()
  # Depends is worked out from the binary (libegl1, libc6) by dpkg-shlibdeps.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
