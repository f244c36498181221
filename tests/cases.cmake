# The case table (label standin): each row runs the built eglprobe against the
# stand-in libEGL and compares its standard output, standard error, exit status
# and the stand-in's call record with what the row expects. The helpers here also
# serve the other files: add_probe_test runs the probe however a test needs.

# Each case gets a folder: what it expects (expected.*), and what its last run
# wrote (stdout, stderr, record).
set(case_dir "${CMAKE_CURRENT_BINARY_DIR}/cases")
if(WIN32)
  # Text-mode streams of the Windows C runtimes turn each newline into CR LF.
  set(newline "\r\n")
else()
  set(newline "\n")
endif()

# Writes what one run must produce and registers the test that checks it. The
# case files are rewritten only when they change (eglprobe_write), so that
# configuring again, which CPack's install step may do, never truncates a file
# that a running test reads.
#   name     test name, and the name of the case folder
#   env      VAR=VALUE list set for the run
#   args     command-line arguments
#   status   exit status
#   stdout   standard output, exact ("" for empty), or with MATCH a regular expression
#   stderr   standard error, exact
#            In both, \n stands for the platform's newline.
#   options  RECORD <text>: the stand-in's call record, exact
#            PREFIX <command...>: runs the probe under that command
#            UNSET <VAR...>: removed from the environment
#            STDOUT_TO <file>: standard output goes there instead of being checked
#            PROBE <path>: runs that eglprobe instead of the one just built
#            MATCH: stdout is a regular expression
function(add_probe_test name env args status stdout stderr)
  cmake_parse_arguments(PARSE_ARGV 6 opt "MATCH" "RECORD;STDOUT_TO;PROBE" "PREFIX;UNSET")
  if(NOT opt_PROBE)
    set(opt_PROBE "$<TARGET_FILE:eglprobe>")
  endif()
  set(dir "${case_dir}/${name}")
  string(REPLACE "\n" "${newline}" stderr "${stderr}")
  string(REPLACE "\n" "${newline}" stdout "${stdout}")
  eglprobe_write("${dir}/expected.err" "${stderr}")
  # With MATCH, the pattern: in a file of its own, as CMake would drop its CRs
  # from a script.
  eglprobe_write("${dir}/expected.out" "${stdout}")
  if(DEFINED opt_RECORD)
    eglprobe_write("${dir}/expected.record" "${opt_RECORD}")
    set(record TRUE)
  else()
    set(record FALSE)
  endif()
  string(CONCAT settings
    "set(case_env [==[${env}]==])\n"
    "set(case_unset [==[${opt_UNSET}]==])\n"
    "set(case_args [==[${args}]==])\n"
    "set(case_prefix [==[${opt_PREFIX}]==])\n"
    "set(case_emulator [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])\n"
    "set(case_status [==[${status}]==])\n"
    "set(case_stdout_match ${opt_MATCH})\n"
    "set(case_stdout_to [==[${opt_STDOUT_TO}]==])\n"
    "set(case_record ${record})\n")
  eglprobe_write("${dir}/case.cmake" "${settings}")
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} "-DCASE=${dir}" "-DPROBE=${opt_PROBE}"
            -P "${CMAKE_CURRENT_SOURCE_DIR}/run_case.cmake")
endfunction()

# What the stand-in records of a correct run; the display handle is the one it
# handed out, so the record shows that the probe passes it on unchanged.
set(attrs "{0x3024, 8, 0x3023, 8, 0x3022, 8, 0x3033, 1, 0x3040, 4, 0x3025, 8, 0x3038}")

# Rows that leave a value unwritten (version, count, handle) run once more under
# valgrind's memcheck (label memcheck), which sees a read of memory that nothing
# wrote even where it happens to hold zero.
set(memcheck_rows version-not-written match-count-not-written no-match)
set(memcheck OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND NOT EGLPROBE_SANITIZE)
  set(memcheck ON)
  find_program(VALGRIND valgrind DOC "valgrind, from Debian's valgrind package")
  if(NOT VALGRIND)
    set(VALGRIND valgrind) # so that the test fails, saying what is missing
  endif()
endif()

# One row of the table: settings are FAKE_EGL_<NAME>=<value> of the stand-in
# (documented at the top of fake_egl.cpp), calls is how many of the three EGL
# calls the probe makes, and STDOUT_TO or PREFIX may follow (or SKIP, where the
# host cannot run that case).
function(probe_case name settings args calls status stdout stderr)
  if(ARGN STREQUAL "SKIP")
    return()
  endif()
  set(display 0x1)
  foreach(setting IN LISTS settings)
    if(setting MATCHES "^DISPLAY=(.*)$")
      set(display "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(record "eglGetDisplay(0x0)\n")
  if(calls GREATER_EQUAL 2)
    string(APPEND record "eglInitialize(${display}, ptr, ptr)\n")
  endif()
  if(calls GREATER_EQUAL 3)
    string(APPEND record "eglChooseConfig(${display}, ${attrs}, ptr, 1, ptr)\n")
  endif()
  list(TRANSFORM settings PREPEND FAKE_EGL_)
  add_probe_test(probe.${name} "${settings}" "${args}" ${status} "${stdout}" "${stderr}"
    RECORD "${record}" ${ARGN})
  set(tests probe.${name})
  if(memcheck AND name IN_LIST memcheck_rows)
    add_probe_test(memcheck.${name} "${settings}" "${args}" ${status} "${stdout}" "${stderr}"
      RECORD "${record}" PREFIX "${VALGRIND}" --tool=memcheck --error-exitcode=99 --quiet
                                --leak-check=no)
    set_tests_properties(memcheck.${name} PROPERTIES LABELS memcheck)
    list(APPEND tests memcheck.${name})
  endif()
  set_tests_properties(probe.${name} PROPERTIES LABELS standin)
  set_tests_properties(${tests} PROPERTIES
    ENVIRONMENT_MODIFICATION "${standin_env}"
    FIXTURES_REQUIRED "${standin_fixture}")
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
# Windows itself has no full device; Wine lends the host's.
if(CMAKE_HOST_WIN32)
  set(full SKIP)
else()
  set(full STDOUT_TO /dev/full)
endif()
set(write_failed "failed to write output\n")
# The stand-in holds a file open where a closed stream's descriptor was free.
if(CMAKE_HOST_WIN32)
  set(closed_stdout SKIP)
  set(closed_both SKIP)
else()
  set(closed_stdout PREFIX sh "${CMAKE_CURRENT_SOURCE_DIR}/with-closed.sh" stdout)
  set(closed_both PREFIX sh "${CMAKE_CURRENT_SOURCE_DIR}/with-closed.sh" stdout+stderr)
endif()

#          name                         stand-in settings                          arguments            calls status stdout                                                         stderr
probe_case(no-display                   "DISPLAY=0"                                ""                   1     1      ""                                                             "no display found\n")
probe_case(init-fails                   "INITIALIZE=0"                             ""                   2     1      ""                                                             "failed to initialize EGL\n")
probe_case(init-fails-version-written   "INITIALIZE=0;VERSION=9.9"                 ""                   2     1      ""                                                             "failed to initialize EGL\n")
probe_case(choose-fails                 "CHOOSE=0"                                 ""                   3     1      "${v}"                                                         "failed to choose configuration\n")
probe_case(choose-fails-config-written  "CHOOSE=0;CONFIG=0x7;NUM_CONFIG=1"         ""                   3     1      "${v}"                                                         "failed to choose configuration\n")
probe_case(no-match                     "CONFIG=none;NUM_CONFIG=0"                 ""                   3     0      "${v}${none}"                                                  "")
probe_case(no-match-count-written       "CONFIG=none;NUM_CONFIG=3"                 ""                   3     0      "${v}${none}"                                                  "")
probe_case(match                        "CONFIG=0x1"                               ""                   3     0      "${v}config:0000000000000001 num_config:1\n"                   "")
probe_case(match-handle-all-ones        "CONFIG=${all_ones}"                       ""                   3     0      "${v}config:${all_ones_shown} num_config:1\n"                  "")
probe_case(match-handle-letters         "CONFIG=${letters}"                        ""                   3     0      "${v}config:${letters_shown} num_config:1\n"                   "")
probe_case(match-count-zero             "CONFIG=0x10;NUM_CONFIG=0"                 ""                   3     0      "${v}config:0000000000000010 num_config:0\n"                   "")
probe_case(match-count-not-written      "CONFIG=0x10;NUM_CONFIG=none"              ""                   3     0      "${v}config:0000000000000010 num_config:0\n"                   "")
probe_case(match-count-max              "NUM_CONFIG=2147483647"                    ""                   3     0      "${v}config:0000000000000002 num_config:2147483647\n"          "")
probe_case(match-count-min              "NUM_CONFIG=-2147483648"                   ""                   3     0      "${v}config:0000000000000002 num_config:-2147483648\n"         "")
probe_case(version-max                  "VERSION=2147483647.2147483647"            ""                   3     0      "EGL: 2147483647.2147483647\nconfig:0000000000000002 num_config:1\n" "")
probe_case(version-min                  "VERSION=-2147483648.-2147483648"          ""                   3     0      "EGL: -2147483648.-2147483648\nconfig:0000000000000002 num_config:1\n" "")
probe_case(version-not-written          "VERSION=none"                             ""                   3     0      "EGL: 0.0\nconfig:0000000000000002 num_config:1\n"             "")
probe_case(any-nonzero-result-succeeds  "INITIALIZE=2;CHOOSE=0xffffffff"           ""                   3     0      "${v}config:0000000000000002 num_config:1\n"                   "")
probe_case(display-passed-on            "DISPLAY=${wide_display}"                  ""                   3     0      "${v}config:0000000000000002 num_config:1\n"                   "")
probe_case(arguments-ignored            ""                                         "--help;-v;two words" 3    0      "${v}config:0000000000000002 num_config:1\n"                   "")
probe_case(arguments-ignored-on-failure "DISPLAY=0"                                "--help;-v;two words" 1    1      ""                                                             "no display found\n")
probe_case(full-stdout-match            ""                                         ""                   3     1      ""                                                             "${write_failed}" ${full})
probe_case(full-stdout-no-match         "CONFIG=none"                              ""                   3     1      ""                                                             "${write_failed}" ${full})
probe_case(full-stdout-choose-fails     "CHOOSE=0"                                 ""                   3     1      ""                                                             "failed to choose configuration\n" ${full})
probe_case(full-unbuffered-stdout       "STDOUT=unbuffered"                        ""                   3     1      ""                                                             "${write_failed}" ${full})
probe_case(closed-stdout                "HOLD=held"                                ""                   3     1      ""                                                             "${write_failed}" ${closed_stdout})
probe_case(closed-stdout-stderr         "HOLD=held"                                ""                   3     1      ""                                                             "" ${closed_both})
probe_case(closed-stdout-choose-fails   "HOLD=held;CHOOSE=0"                       ""                   3     1      ""                                                             "failed to choose configuration\n" ${closed_stdout})

