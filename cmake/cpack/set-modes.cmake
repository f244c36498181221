# Run by cpack on its staging folder before it packs it (CPACK_PRE_BUILD_SCRIPTS):
# every folder 0755, every file 0644 and the executable 0755, whatever umask the
# builder has. The staging folders are cpack's own, which no install permission
# setting reaches.

file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(APPEND entries "${CPACK_TEMPORARY_DIRECTORY}")
set(public_read OWNER_READ GROUP_READ WORLD_READ)
set(public_run OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)
foreach(entry IN LISTS entries)
  get_filename_component(name "${entry}" NAME)
  if(IS_DIRECTORY "${entry}" OR name STREQUAL CPACK_EGLPROBE_EXECUTABLE)
    file(CHMOD "${entry}" PERMISSIONS ${public_run})
  else()
    file(CHMOD "${entry}" PERMISSIONS OWNER_WRITE ${public_read})
  endif()
endforeach()
