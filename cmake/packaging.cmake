# The Windows .zip, made by cpack from a release build; Linux's .deb is made
# from debian/ by dpkg-buildpackage. The same commit gives the same zip bytes,
# wherever and whenever it is built: one date for every timestamp, UTC for the
# zip's local times, and modes that do not follow the builder's umask (the
# hooks in cmake/cpack/).

if(NOT WIN32)
  return()
endif()

set(CPACK_PACKAGE_NAME eglprobe)
set(CPACK_PACKAGE_VENDOR "The eglprobe developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_STRIP_FILES ON)

# The date, unless the builder sets SOURCE_DATE_EPOCH: the newest release's, as
# dpkg-buildpackage takes it for the .deb.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog DOC "dpkg-parsechangelog, from Debian's dpkg-dev")
set(CPACK_EGLPROBE_DATE "")
if(DPKG_PARSECHANGELOG)
  execute_process(
    COMMAND "${DPKG_PARSECHANGELOG}" -l "${PROJECT_SOURCE_DIR}/debian/changelog" -S Timestamp
    OUTPUT_VARIABLE CPACK_EGLPROBE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/debian/changelog")
endif()
if(NOT CPACK_EGLPROBE_DATE MATCHES "^[0-9]+$")
  message(WARNING "No dpkg-parsechangelog to read the release date with: the zip's timestamps "
    "will be its files' own, unless SOURCE_DATE_EPOCH is set when cpack runs.")
endif()
set(CPACK_EGLPROBE_EXECUTABLE "eglprobe${CMAKE_EXECUTABLE_SUFFIX}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack/package-date.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/cpack/set-modes.cmake")
include(CPack)
