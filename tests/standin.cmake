# The case table (label standin): each row runs the built eglprobe against the
# stand-in libEGL (standin.cpp) and compares, byte for byte, its standard output,
# standard error, exit status and the stand-in's record of the calls it received
# with what the row expects (add_probe_test and tools/run-case.cmake). Rows
# marked MEMCHECK run once more under valgrind's memcheck (label memcheck).
#
# A row's settings choose the stand-in's answers; each is STANDIN_<NAME> in the
# environment of the run, and an unset one takes its default [in brackets]:
#   DISPLAY     handle eglGetDisplay returns; 0 is EGL_NO_DISPLAY               [0x1]
#   INITIALIZE  what eglInitialize returns                                        [1]
#   VERSION     MAJOR.MINOR that eglInitialize writes                           [1.5]
#   CHOOSE      what eglChooseConfig returns                                      [1]
#   CONFIG      handle eglChooseConfig writes into configs[0]                   [0x2]
#   NUM_CONFIG  count eglChooseConfig writes into *num_config                     [1]
#   HOLD        file eglInitialize opens and keeps open, as a library keeps its
#               display connection; it takes the lowest free descriptor, so it
#               catches output sent to a closed one, and must stay empty    [unset]
#   STDOUT      "unbuffered": eglGetDisplay, called before any output, makes the
#               caller's stdout unbuffered                                  [unset]
# Handles and results are numbers in C notation (0x for hex); counts and versions
# are signed 32-bit decimals. "none" for VERSION, CONFIG or NUM_CONFIG writes
# nothing there. Anything else (and a run with no record file) makes the
# stand-in abort.

# Rows that leave a value unwritten (version, count, handle) run under memcheck,
# which sees a read of memory that nothing wrote even where it happens to hold
# zero: only a native Linux build can run valgrind on the probe.
set(memcheck OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND NOT EGLPROBE_SANITIZE)
  set(memcheck ON)
  find_program(VALGRIND valgrind DOC "valgrind, from Debian's valgrind package")
  if(NOT VALGRIND)
    set(VALGRIND valgrind) # so that the test fails, saying what is missing
  endif()
endif()

# One row: calls is how many of the probe's three EGL calls it makes, and so what
# the record holds; MEMCHECK, STDOUT_TO <file> or PREFIX <command...> may follow.
function(standin_case name settings args calls status stdout stderr)
  cmake_parse_arguments(PARSE_ARGV 7 row "MEMCHECK" "STDOUT_TO" "PREFIX")
  list(TRANSFORM settings PREPEND STANDIN_)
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
set(closed_stdout PREFIX sh "${tools}/with-closed.sh" stdout)
set(closed_both PREFIX sh "${tools}/with-closed.sh" stdout+stderr)

#            name                         settings                           arguments             calls status stdout                                               stderr
standin_case(no-display                   "DISPLAY=0"                        ""                    1     1      ""                                                   "no display found\n")
standin_case(init-fails                   "INITIALIZE=0"                     ""                    2     1      ""                                                   "failed to initialize EGL\n")
standin_case(init-fails-version-written   "INITIALIZE=0;VERSION=9.9"         ""                    2     1      ""                                                   "failed to initialize EGL\n")
standin_case(choose-fails                 "CHOOSE=0"                         ""                    3     1      "${v}"                                               "failed to choose configuration\n")
standin_case(choose-fails-config-written  "CHOOSE=0;CONFIG=0x7;NUM_CONFIG=1" ""                    3     1      "${v}"                                               "failed to choose configuration\n")
standin_case(no-match                     "CONFIG=none;NUM_CONFIG=0"         ""                    3     0      "${v}${none}"                                        "" MEMCHECK)
standin_case(no-match-count-written       "CONFIG=none;NUM_CONFIG=3"         ""                    3     0      "${v}${none}"                                        "")
standin_case(match                        "CONFIG=0x1"                       ""                    3     0      "${v}config:0000000000000001 num_config:1\n"         "")
standin_case(match-handle-all-ones        "CONFIG=${all_ones}"               ""                    3     0      "${v}config:${all_ones_shown} num_config:1\n"        "")
standin_case(match-handle-letters         "CONFIG=${letters}"                ""                    3     0      "${v}config:${letters_shown} num_config:1\n"         "")
standin_case(match-count-zero             "CONFIG=0x10;NUM_CONFIG=0"         ""                    3     0      "${v}config:0000000000000010 num_config:0\n"         "")
standin_case(match-count-not-written      "CONFIG=0x10;NUM_CONFIG=none"      ""                    3     0      "${v}config:0000000000000010 num_config:0\n"         "" MEMCHECK)
standin_case(match-count-max              "NUM_CONFIG=2147483647"            ""                    3     0      "${v}config:0000000000000002 num_config:2147483647\n" "")
standin_case(match-count-min              "NUM_CONFIG=-2147483648"           ""                    3     0      "${v}config:0000000000000002 num_config:-2147483648\n" "")
standin_case(version-max                  "VERSION=2147483647.2147483647"    ""                    3     0      "EGL: 2147483647.2147483647\nconfig:0000000000000002 num_config:1\n" "")
standin_case(version-min                  "VERSION=-2147483648.-2147483648"  ""                    3     0      "EGL: -2147483648.-2147483648\nconfig:0000000000000002 num_config:1\n" "")
standin_case(version-not-written          "VERSION=none"                     ""                    3     0      "EGL: 0.0\nconfig:0000000000000002 num_config:1\n"   "" MEMCHECK)
standin_case(any-nonzero-result-succeeds  "INITIALIZE=2;CHOOSE=0xffffffff"   ""                    3     0      "${v}config:0000000000000002 num_config:1\n"         "")
standin_case(display-passed-on            "DISPLAY=${wide_display}"          ""                    3     0      "${v}config:0000000000000002 num_config:1\n"         "")
standin_case(arguments-ignored            ""                                 "--help;-v;two words" 3     0      "${v}config:0000000000000002 num_config:1\n"         "")
standin_case(arguments-ignored-on-failure "DISPLAY=0"                        "--help;-v;two words" 1     1      ""                                                   "no display found\n")
standin_case(full-stdout-match            ""                                 ""                    3     1      ""                                                   "${write_failed}" ${full})
standin_case(full-stdout-no-match         "CONFIG=none"                      ""                    3     1      ""                                                   "${write_failed}" ${full})
standin_case(full-stdout-choose-fails     "CHOOSE=0"                         ""                    3     1      ""                                                   "failed to choose configuration\n" ${full})
standin_case(full-unbuffered-stdout       "STDOUT=unbuffered"                ""                    3     1      ""                                                   "${write_failed}" ${full})
standin_case(closed-stdout                "HOLD=held"                        ""                    3     1      ""                                                   "${write_failed}" ${closed_stdout})
standin_case(closed-stdout-stderr         "HOLD=held"                        ""                    3     1      ""                                                   "" ${closed_both})
standin_case(closed-stdout-choose-fails   "HOLD=held;CHOOSE=0"               ""                    3     1      ""                                                   "failed to choose configuration\n" ${closed_stdout})

