# Installs the build into a scratch prefix and checks that exactly the expected
# files land there, that the installed eglprobe is, byte for byte, the
# executable the other tests ran, and that the uninstall target removes every
# one of them again.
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

# The README is read where it is installed: no test mark, and no link, since
# what it links to in the source is not installed beside it.
foreach(path IN LISTS INSTALLED_FILES)
  if(path MATCHES "(^|/)README\\.md$")
    file(READ "${PREFIX}/${path}" readme)
    if(readme MATCHES "<!--[^\n]*" OR readme MATCHES "\\[[^]\n]*\\]\\([^)\n]*\\)")
      message(FATAL_ERROR "the installed ${path} holds \"${CMAKE_MATCH_0}\"")
    endif()
  endif()
endforeach()

get_filename_component(name "${PROBE}" NAME)
set(found FALSE)
foreach(path IN LISTS INSTALLED_FILES)
  get_filename_component(file "${path}" NAME)
  if(file STREQUAL name)
    set(found TRUE)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${PREFIX}/${path}" "${PROBE}"
      RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      message(FATAL_ERROR "the installed ${path} differs from the tested ${PROBE}")
    endif()
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "${name} was not installed")
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --target uninstall --config "${CONFIG}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the uninstall target failed: ${result}\n${out}")
endif()
file(GLOB_RECURSE left RELATIVE "${PREFIX}" "${PREFIX}/*")
if(left)
  message(FATAL_ERROR "the uninstall target left: ${left}")
endif()
