# Run by cpack on each finished package (CPACK_POST_BUILD_SCRIPTS). A .deb is an
# ar archive of three members whose headers carry the modes of cpack's
# temporary files, which follow the builder's umask. dpkg reads no member mode,
# but the package's bytes should not depend on the umask: each member's mode
# becomes 100644 in place.

# An ASCII field of the header, read in hex (a text read may add a newline).
function(ar_field package offset length out)
  file(READ "${package}" hex OFFSET ${offset} LIMIT ${length} HEX)
  set(text "")
  string(LENGTH "${hex}" hex_length)
  foreach(at RANGE 0 ${hex_length} 2)
    string(SUBSTRING "${hex}" ${at} 2 byte)
    if(byte MATCHES "^3[0-9]$")
      string(SUBSTRING "${byte}" 1 1 digit)
      string(APPEND text "${digit}")
    elseif(byte MATCHES "^[0-9a-f][0-9a-f]$" AND NOT byte STREQUAL "20")
      string(APPEND text "?")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(READ "${package}" magic LIMIT 8 HEX)
  if(NOT magic STREQUAL "213c617263683e0a") # !<arch>\n
    message(FATAL_ERROR "${package} is not an ar archive")
  endif()
  file(SIZE "${package}" size)
  set(mode_file "${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode")
  file(WRITE "${mode_file}" "100644  ")
  # Each member: a 60-byte header (name 16, mtime 12, uid 6, gid 6, mode 8,
  # size 10, "`\n"), then its data, padded to an even length.
  set(header 8)
  while(header LESS size)
    math(EXPR mode_at "${header} + 40")
    math(EXPR size_at "${header} + 48")
    ar_field("${package}" ${mode_at} 8 mode)
    ar_field("${package}" ${size_at} 10 member_size)
    if(NOT member_size MATCHES "^[0-9]+$" OR NOT mode MATCHES "^100[0-7][0-7][0-7]$")
      message(FATAL_ERROR "${package}: unexpected ar member header at byte ${header}")
    endif()
    if(NOT mode STREQUAL "100644")
      execute_process(
        COMMAND dd "of=${package}" bs=1 seek=${mode_at} conv=notrunc status=none
        INPUT_FILE "${mode_file}" RESULT_VARIABLE result)
      if(NOT result EQUAL 0)
        message(FATAL_ERROR "could not set the mode of a member of ${package}: ${result}")
      endif()
    endif()
    math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
