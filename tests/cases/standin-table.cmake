# The stand-in table (label standin): each row runs the built eglprobe against
# the stand-in libEGL (../standin/) and compares, byte for byte, its standard
# output, standard error, exit status and the stand-in's record of the calls it
# received with what the row expects (add_probe_test and ../tools/probe-test.cmake).
# Rows marked MEMCHECK run once more under valgrind's memcheck (label memcheck).
# A row's settings choose the stand-in's answers: they are the environment
# variables that ../standin/standin.cmake lists at its top, with their defaults.

# Rows that leave a value unwritten (version, count, handle) run under memcheck,
# which sees a read of memory that nothing wrote even where it happens to hold
# zero: only a native Linux build can run valgrind on the probe, and a
# package's build (build-time) has none.
set(memcheck OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND NOT EGLPROBE_SANITIZE
   AND NOT EGLPROBE_TESTS STREQUAL "build-time")
  set(memcheck ON)
  find_tool(VALGRIND "valgrind, from Debian's valgrind package" valgrind)
endif()

# One row: calls is how many of the probe's three EGL calls it makes, and so what
# the record holds; MEMCHECK, STDOUT_TO <file> or PREFIX <command...> may follow.
function(standin_row name settings args calls status stdout stderr)
  cmake_parse_arguments(PARSE_ARGV 7 row "MEMCHECK" "STDOUT_TO" "PREFIX")
  set(output STDOUT "${stdout}")
  if(row_STDOUT_TO)
    set(output STDOUT_TO "${row_STDOUT_TO}")
  endif()
  set(run STANDIN ${calls} ENV ${settings} ARGS ${args} STATUS ${status} ${output}
    STDERR "${stderr}")
  add_probe_test(standin.${name} ${run} PREFIX ${row_PREFIX})
  if(row_MEMCHECK AND memcheck)
    add_probe_test(memcheck.${name} ${run}
      PREFIX ${row_PREFIX} "${VALGRIND}" --tool=memcheck --error-exitcode=99 --quiet --leak-check=no)
  endif()
endfunction()

# Handles as wide as this machine's pointers; a 32-bit build still prints sixteen
# digits, zero-filled.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(all_ones 0xffffffffffffffff)
  set(all_ones_shown ffffffffffffffff)
  set(letters 0xDEADBEEF00C0FFEE)
  set(letters_shown deadbeef00c0ffee)
  set(wide_display 0xfeedface12345678)
else()
  set(all_ones 0xffffffff)
  set(all_ones_shown 00000000ffffffff)
  set(letters 0xDEADBEEF)
  set(letters_shown 00000000deadbeef)
  set(wide_display 0xfeedface)
endif()
set(v "EGL: 1.5\n")
set(none "Could not get config for EGL display\n")
set(write_failed "failed to write output\n")
# Wine lends a Windows program the host's full device.
set(full STDOUT_TO /dev/full)
set(closed_stdout PREFIX ${with_closed} stdout)
set(closed_both PREFIX ${with_closed} stdout+stderr)
# A reader that has gone (eglprobe | head -c0): the write fails, and SIGPIPE
# would end the probe without a word.
set(broken_pipe PREFIX ${with_closed} stdout-pipe)

#           name                         settings                                                   arguments             calls status stdout                                               stderr
standin_row(no-display                   "STANDIN_DISPLAY=0"                                        ""                    1     1      ""                                                   "no display found\n")
standin_row(init-fails                   "STANDIN_INITIALIZE=0"                                     ""                    2     1      ""                                                   "failed to initialize EGL\n")
standin_row(init-fails-version-written   "STANDIN_INITIALIZE=0;STANDIN_VERSION=9.9"                 ""                    2     1      ""                                                   "failed to initialize EGL\n")
standin_row(choose-fails                 "STANDIN_CHOOSE=0"                                         ""                    3     1      "${v}"                                               "failed to choose configuration\n")
standin_row(choose-fails-config-written  "STANDIN_CHOOSE=0;STANDIN_CONFIG=0x7;STANDIN_NUM_CONFIG=1" ""                    3     1      "${v}"                                               "failed to choose configuration\n")
standin_row(no-match                     "STANDIN_CONFIG=none;STANDIN_NUM_CONFIG=0"                 ""                    3     0      "${v}${none}"                                        "" MEMCHECK)
standin_row(no-match-count-written       "STANDIN_CONFIG=none;STANDIN_NUM_CONFIG=3"                 ""                    3     0      "${v}${none}"                                        "")
standin_row(match                        "STANDIN_CONFIG=0x1"                                       ""                    3     0      "${v}config:0000000000000001 num_config:1\n"         "")
standin_row(match-handle-all-ones        "STANDIN_CONFIG=${all_ones}"                               ""                    3     0      "${v}config:${all_ones_shown} num_config:1\n"        "")
standin_row(match-handle-letters         "STANDIN_CONFIG=${letters}"                                ""                    3     0      "${v}config:${letters_shown} num_config:1\n"         "")
standin_row(match-count-zero             "STANDIN_CONFIG=0x10;STANDIN_NUM_CONFIG=0"                 ""                    3     0      "${v}config:0000000000000010 num_config:0\n"         "")
standin_row(match-count-not-written      "STANDIN_CONFIG=0x10;STANDIN_NUM_CONFIG=none"              ""                    3     0      "${v}config:0000000000000010 num_config:0\n"         "" MEMCHECK)
standin_row(match-count-max              "STANDIN_NUM_CONFIG=2147483647"                            ""                    3     0      "${v}config:0000000000000002 num_config:2147483647\n" "")
standin_row(match-count-min              "STANDIN_NUM_CONFIG=-2147483648"                           ""                    3     0      "${v}config:0000000000000002 num_config:-2147483648\n" "")
standin_row(version-max                  "STANDIN_VERSION=2147483647.2147483647"                    ""                    3     0      "EGL: 2147483647.2147483647\nconfig:0000000000000002 num_config:1\n" "")
standin_row(version-min                  "STANDIN_VERSION=-2147483648.-2147483648"                  ""                    3     0      "EGL: -2147483648.-2147483648\nconfig:0000000000000002 num_config:1\n" "")
standin_row(version-not-written          "STANDIN_VERSION=none"                                     ""                    3     0      "EGL: 0.0\nconfig:0000000000000002 num_config:1\n"   "" MEMCHECK)
standin_row(any-nonzero-result-succeeds  "STANDIN_INITIALIZE=2;STANDIN_CHOOSE=0xffffffff"           ""                    3     0      "${v}config:0000000000000002 num_config:1\n"         "")
standin_row(display-passed-on            "STANDIN_DISPLAY=${wide_display}"                          ""                    3     0      "${v}config:0000000000000002 num_config:1\n"         "")
standin_row(arguments-ignored            ""                                                         "--help;-v;two words" 3     0      "${v}config:0000000000000002 num_config:1\n"         "")
standin_row(arguments-ignored-on-failure "STANDIN_DISPLAY=0"                                        "--help;-v;two words" 1     1      ""                                                   "no display found\n")
standin_row(full-stdout-match            ""                                                         ""                    3     1      ""                                                   "${write_failed}" ${full})
standin_row(full-stdout-no-match         "STANDIN_CONFIG=none"                                      ""                    3     1      ""                                                   "${write_failed}" ${full})
standin_row(full-stdout-choose-fails     "STANDIN_CHOOSE=0"                                         ""                    3     1      ""                                                   "failed to choose configuration\n" ${full})
standin_row(full-unbuffered-stdout       "STANDIN_STDOUT=unbuffered"                                ""                    3     1      ""                                                   "${write_failed}" ${full})
standin_row(closed-stdout                "STANDIN_HOLD=held"                                        ""                    3     1      ""                                                   "${write_failed}" ${closed_stdout})
standin_row(closed-stdout-stderr         "STANDIN_HOLD=held"                                        ""                    3     1      ""                                                   "" ${closed_both})
standin_row(closed-stdout-choose-fails   "STANDIN_HOLD=held;STANDIN_CHOOSE=0"                       ""                    3     1      ""                                                   "failed to choose configuration\n" ${closed_stdout})
standin_row(broken-pipe                  ""                                                         ""                    3     1      ""                                                   "${write_failed}" ${broken_pipe})
standin_row(broken-pipe-unbuffered       "STANDIN_STDOUT=unbuffered"                                ""                    3     1      ""                                                   "${write_failed}" ${broken_pipe})

