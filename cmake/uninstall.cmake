# The uninstall target: removes the files that the last `cmake --install` of
# this build put in place, as the list that the install wrote into the build
# folder names them (DESTDIR included, where one was set), and the package's
# own documentation folder once it is empty. Then the list goes, so that a
# second run says there is nothing to remove.
#   cmake -DLIST=<build>/installed-files.txt -P uninstall.cmake

if(NOT EXISTS "${LIST}")
  message(STATUS "Nothing to uninstall: no ${LIST} (nothing installed from this build)")
  return()
endif()

# One path a line, read as the bytes the install wrote (file(STRINGS) would
# keep only their ASCII runs), line by line: a path is no list element.
file(READ "${LIST}" installed)
set(folders "")
while(NOT installed STREQUAL "")
  string(FIND "${installed}" "\n" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${LIST} does not end in a newline: not a list that the install wrote")
  endif()
  string(SUBSTRING "${installed}" 0 ${end} path)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${installed}" ${end} -1 installed)
  if(path STREQUAL "")
    continue()
  endif()
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
    if(EXISTS "${path}")
      message(FATAL_ERROR "could not remove ${path}")
    endif()
  else()
    message(STATUS "Not there: ${path}")
  endif()
  get_filename_component(folder "${path}" DIRECTORY)
  get_filename_component(folder_name "${folder}" NAME)
  if(folder_name STREQUAL "eglprobe")
    list(APPEND folders "${folder}")
  endif()
endwhile()

# Only the folder named after the package is its own; bin/ and man1/ are shared.
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  file(GLOB left "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    message(STATUS "Removing: ${folder}")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
file(REMOVE "${LIST}")
