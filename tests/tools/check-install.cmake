# Installs the build into a scratch prefix and checks that exactly the expected
# files land there, and that the installed eglprobe is, byte for byte, the
# executable the other tests ran.
#   cmake -DBUILD=<build> -DCONFIG=<config> -DPREFIX=<scratch> -DPROBE=<eglprobe>
#         -DINSTALLED_FILES=<relative paths, comma-separated> -P check-install.cmake

string(REPLACE "," ";" INSTALLED_FILES "${INSTALLED_FILES}")
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" --config "${CONFIG}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT INSTALLED_FILES)
if(NOT installed STREQUAL INSTALLED_FILES)
  message(FATAL_ERROR "installed: ${installed}\nwant:      ${INSTALLED_FILES}")
endif()

get_filename_component(name "${PROBE}" NAME)
foreach(path IN LISTS INSTALLED_FILES)
  get_filename_component(file "${path}" NAME)
  if(file STREQUAL name)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${PREFIX}/${path}" "${PROBE}"
      RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "the installed ${path} differs from the tested ${PROBE}")
    endif()
    return()
  endif()
endforeach()
message(FATAL_ERROR "${name} was not installed")
