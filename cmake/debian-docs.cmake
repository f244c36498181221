# The documents a Linux installation carries, made at configure time from the
# project's own CHANGELOG.md and LICENSE so that each is written once: a Debian
# changelog and a machine-readable (DEP-5) copyright file, as Debian's policy and
# lintian want them, and gzip -9n; and the date of the newest release, for builds
# with no other date to stamp.

include(write-if-changed)

# The lines of a text file as a list. ";", "[" and "]" would change how CMake
# splits a list, so they stand in as control characters until eglprobe_restore.
string(ASCII 1 eglprobe_semicolon)
string(ASCII 2 eglprobe_open)
string(ASCII 3 eglprobe_close)
function(eglprobe_lines path out)
  file(READ "${path}" text)
  string(REPLACE ";" "${eglprobe_semicolon}" text "${text}")
  string(REPLACE "[" "${eglprobe_open}" text "${text}")
  string(REPLACE "]" "${eglprobe_close}" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(eglprobe_restore text out)
  string(REPLACE "${eglprobe_semicolon}" ";" text "${text}")
  string(REPLACE "${eglprobe_open}" "[" text "${text}")
  string(REPLACE "${eglprobe_close}" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Compresses a file as Debian wants: gzip -9n, no name or time inside.
function(eglprobe_gzip path)
  find_program(GZIP gzip REQUIRED DOC "gzip, for the manual page and the changelog")
  execute_process(COMMAND "${GZIP}" -9n -c "${path}" OUTPUT_FILE "${path}.gz.new"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip of ${path} failed: ${result}")
  endif()
  file(COPY_FILE "${path}.gz.new" "${path}.gz" ONLY_IF_DIFFERENT)
  file(REMOVE "${path}.gz.new")
endfunction()

# Days since 1970-01-01 of a Gregorian date (Howard Hinnant's days_from_civil).
function(eglprobe_days_from_civil year month day out)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# Reads CHANGELOG.md's releases ("## VERSION - YYYY-MM-DD" and their items).
# Sets <prefix>_DATE to the newest release's date as seconds since the epoch and
# <prefix>_DAY to the same date as YYYY-MM-DD, and
# writes the Debian changelog of all releases to <debian_out>, signed by
# <maintainer>. Releases of one day are a second apart, oldest first, as a Debian
# changelog's dates must rise.
function(eglprobe_read_changelog markdown maintainer debian_out prefix)
  eglprobe_lines("${markdown}" lines)
  set(count 0)
  set(in_item FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
      set(release ${count})
      math(EXPR count "${count} + 1")
      set(version_${release} ${CMAKE_MATCH_1})
      set(year_${release} ${CMAKE_MATCH_2})
      set(iso_${release} "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
      set(month ${CMAKE_MATCH_3})
      set(day ${CMAKE_MATCH_4})
      # Leading zeros would read as octal to math().
      string(REGEX REPLACE "^0" "" month_${release} "${month}")
      string(REGEX REPLACE "^0" "" day_${release} "${day}")
      eglprobe_days_from_civil(${year_${release}} ${month_${release}} ${day_${release}}
        days_${release})
      set(items_${release} "")
      set(in_item FALSE)
    elseif(count EQUAL 0 OR line MATCHES "^#")
      # Before the first release, or a heading that is not one.
    elseif(line STREQUAL "")
      set(in_item FALSE)
    elseif(line MATCHES "^- (.*)$")
      string(APPEND items_${release} "  * ${CMAKE_MATCH_1}\n")
      set(in_item TRUE)
    elseif(line MATCHES "^ +(.*)$" AND in_item)
      string(APPEND items_${release} "    ${CMAKE_MATCH_1}\n")
    elseif(in_item)
      string(APPEND items_${release} "    ${line}\n")
    else()
      # A paragraph of its own, such as "First release.", is an item too.
      string(APPEND items_${release} "  * ${line}\n")
      set(in_item TRUE)
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "${markdown} has no release heading \"## VERSION - YYYY-MM-DD\"")
  endif()

  # Seconds after midnight, from the oldest release up.
  math(EXPR last "${count} - 1")
  set(second_${last} 0)
  foreach(release RANGE ${last} 1 -1)
    math(EXPR newer "${release} - 1")
    if(days_${newer} EQUAL days_${release})
      math(EXPR second_${newer} "${second_${release}} + 1")
    else()
      set(second_${newer} 0)
    endif()
  endforeach()

  set(weekdays Thu Fri Sat Sun Mon Tue Wed)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(debian "")
  foreach(release RANGE ${last})
    math(EXPR weekday "${days_${release}} % 7")
    list(GET weekdays ${weekday} weekday)
    math(EXPR month "${month_${release}} - 1")
    list(GET months ${month} month)
    set(second "0${second_${release}}")
    string(REGEX REPLACE "^0*([0-9][0-9])$" "\\1" second "${second}")
    if(release GREATER 0)
      string(APPEND debian "\n")
    endif()
    string(APPEND debian "eglprobe (${version_${release}}) unstable; urgency=medium\n\n"
      "${items_${release}}\n"
      " -- ${maintainer}  ${weekday}, ${day_${release}} ${month} ${year_${release}} "
      "00:00:${second} +0000\n")
  endforeach()
  eglprobe_restore("${debian}" debian)
  eglprobe_write("${debian_out}" "${debian}")
  math(EXPR newest "${days_0} * 86400 + ${second_0}")
  set(${prefix}_DATE ${newest} PARENT_SCOPE)
  set(${prefix}_DAY ${iso_0} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${markdown}")
endfunction()

# Writes LICENSE (an MIT license: "Expat" to Debian) as a DEP-5 copyright file.
function(eglprobe_write_copyright license out)
  eglprobe_lines("${license}" lines)
  set(holder "")
  set(text "")
  set(started FALSE)
  foreach(line IN LISTS lines)
    if(holder STREQUAL "" AND line MATCHES "^Copyright \\(c\\) (.*)$")
      set(holder "${CMAKE_MATCH_1}")
    elseif(NOT holder STREQUAL "" AND (started OR NOT line STREQUAL ""))
      set(started TRUE)
      if(line STREQUAL "")
        string(APPEND text " .\n")
      else()
        string(APPEND text " ${line}\n")
      endif()
    endif()
  endforeach()
  if(holder STREQUAL "")
    message(FATAL_ERROR "${license} has no \"Copyright (c)\" line")
  endif()
  eglprobe_restore("${text}" text)
  eglprobe_restore("${holder}" holder)
  string(CONCAT copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${PROJECT_NAME}\n\n"
    "Files: *\n"
    "Copyright: ${holder}\n"
    "License: Expat\n"
    "${text}")
  eglprobe_write("${out}" "${copyright}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${license}")
endfunction()
