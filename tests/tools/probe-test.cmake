# A probe test, one run of eglprobe, from its line to its verdict, all in this
# file. Included (by tests/CMakeLists.txt, after shared.cmake), it defines
# add_probe_test, which registers one, and the facts its callers pass it: what a
# real EGL answers, the session's EGL variables, the wrappers a run goes inside
# (tests/wrappers/), and the shared Wine session of the
# Windows builds. Run as cmake -P, it is the runner of every probe test (below).

if(NOT CMAKE_SCRIPT_MODE_FILE)

# Rows pass add_probe_test STDOUT "" and STDERR "", which it reads as
# "${opt_STDOUT}": empty either way, so CMake 3.31's choice (CMP0174) between
# unset and empty changes nothing.
if(POLICY CMP0174)
  cmake_policy(SET CMP0174 NEW)
endif()

# add_probe_test's helpers. _eglprobe_expect(<list> <setting> <newline> <text>)
# appends -D<setting>=<text> to <list>, escaped for the runner, each
# newline as <newline> (\n or \r\n). _eglprobe_env(<list> <VAR=op:value>)
# puts an ENVIRONMENT_MODIFICATION entry in <list> in place of any earlier one
# for VAR.
function(_eglprobe_expect list setting newline text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE ";" "\\x3b" text "${text}")
  string(REPLACE "\n" "${newline}" text "${text}")
  list(APPEND ${list} "-D${setting}=${text}")
  set(${list} "${${list}}" PARENT_SCOPE)
endfunction()

# _eglprobe_command(<var> <word>...): the words as one sh command line, each
# word with more than the characters of paths and options in double quotes
# (cmake -D would strip single ones). None may hold a generator expression,
# whose value is known only after this quoting: the probe is passed as the word
# $PROBE, which the runner replaces.
function(_eglprobe_command var)
  set(line "")
  foreach(word IN LISTS ARGN)
    if(word MATCHES "[\"\\`]|[$]<")
      message(FATAL_ERROR "add_probe_test: a command word with a quote, backslash, backtick or generator expression: ${word}")
    endif()
    if(NOT word MATCHES "^[-A-Za-z0-9_/.,:=+@%]+$" AND NOT word STREQUAL "$PROBE")
      set(word "\"${word}\"")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  string(STRIP "${line}" line)
  set(${var} "${line}" PARENT_SCOPE)
endfunction()
function(_eglprobe_env list entry)
  string(REGEX MATCH "^[^=]*" var "${entry}")
  list(FILTER ${list} EXCLUDE REGEX "^${var}=")
  list(APPEND ${list} "${entry}")
  set(${list} "${${list}}" PARENT_SCOPE)
endfunction()

# Registers one run of eglprobe, which this file's second half runs and checks
# byte for byte: exit status, standard output, standard error and, against the
# stand-in, its call record. The test's own command line holds all of it: the
# expectations, escaped (\n, \r, \\), and the command that runs (wrappers,
# emulator, probe, arguments) as one sh command line, so that ctest -V shows
# both. (Words after cmake -P's "--" would not do: cmake still takes qemu's -L
# for its own.) In the
# texts given here, \n stands for the platform's newline. A run against the
# stand-in is labelled standin, any other real-egl: it must not reach the
# stand-in, gets no record file to write, and fails if a record appears.
#   add_probe_test(<label>.<name>
#     [STANDIN <calls>]     run against the stand-in libEGL and expect its record
#                           of the first 1, 2 or 3 of the probe's calls
#     [ENV <VAR=VALUE>...]  set for the run (the stand-in's STANDIN_* settings too)
#     [UNSET <VAR>...]      removed from the environment of the run, unless ENV
#                           sets them
#     [ARGS <argument>...]  the probe's command line
#     [PREFIX <command>...] runs the probe under that command
#     [WINE_SESSION <name>] (Windows) in a Wine session and prefix of its own,
#                           started inside PREFIX, instead of the shared one
#     [PROBE <path>]        runs that eglprobe instead of the one just built
#     STATUS <status>
#     [STDOUT <text> | STDOUT_MATCH <regex> | STDOUT_TO <file>]  [empty]
#     [STDERR <text> | STDERR_MATCH <regex>])                   [empty]
# It reads nothing of its caller's: only its arguments, CMake's variables and
# the _eglprobe_ constants below.
function(add_probe_test name)
  set(one_value STANDIN WINE_SESSION PROBE STATUS STDOUT STDOUT_MATCH STDOUT_TO STDERR STDERR_MATCH)
  cmake_parse_arguments(PARSE_ARGV 1 opt "" "${one_value}" "ENV;UNSET;ARGS;PREFIX")
  if(opt_UNPARSED_ARGUMENTS OR NOT DEFINED opt_STATUS)
    message(FATAL_ERROR "add_probe_test(${name}): needs STATUS; not understood: ${opt_UNPARSED_ARGUMENTS}")
  endif()
  set(probe "$<TARGET_FILE:eglprobe>")
  if(opt_PROBE)
    set(probe "${opt_PROBE}")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/probe/${name}")
  # The platform's newline, escaped.
  set(newline "\\n")
  if(WIN32)
    set(newline "\\r\\n")
  endif()

  # What the run must write, each an escaped -D setting of the runner.
  set(expected "")
  if(DEFINED opt_STDOUT_MATCH)
    _eglprobe_expect(expected STDOUT_MATCH "${newline}" "${opt_STDOUT_MATCH}")
  elseif(DEFINED opt_STDOUT_TO)
    list(APPEND expected "-DSTDOUT_TO=${opt_STDOUT_TO}")
  else()
    _eglprobe_expect(expected STDOUT "${newline}" "${opt_STDOUT}")
  endif()
  if(DEFINED opt_STDERR_MATCH)
    _eglprobe_expect(expected STDERR_MATCH "${newline}" "${opt_STDERR_MATCH}")
  else()
    _eglprobe_expect(expected STDERR "${newline}" "${opt_STDERR}")
  endif()

  # The environment, as CTest sets it, one entry a variable, the last word
  # winning: Wine's defaults, the run's own settings, then how the probe
  # reaches the stand-in, or that it must not.
  set(environment "")
  set(prefix ${opt_PREFIX})
  set(fixtures "")
  if(WIN32)
    foreach(entry IN LISTS _eglprobe_wine_environment)
      _eglprobe_env(environment "${entry}")
    endforeach()
    if(opt_WINE_SESSION)
      _eglprobe_env(environment "WINEPREFIX=set:${CMAKE_CURRENT_BINARY_DIR}/wine-prefix-${opt_WINE_SESSION}")
      list(APPEND prefix ${_eglprobe_wine_session})
    else()
      _eglprobe_env(environment "WINEPREFIX=set:${CMAKE_CURRENT_BINARY_DIR}/wine-prefix")
      set(fixtures wine)
    endif()
  endif()
  foreach(var IN LISTS opt_UNSET)
    _eglprobe_env(environment "${var}=unset:")
  endforeach()
  foreach(assignment IN LISTS opt_ENV)
    if(NOT assignment MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
      message(FATAL_ERROR "add_probe_test(${name}): ENV takes VAR=VALUE, not '${assignment}'")
    endif()
    _eglprobe_env(environment "${CMAKE_MATCH_1}=set:${CMAKE_MATCH_2}")
  endforeach()
  if(DEFINED opt_STANDIN)
    set(label standin)
    standin_run(run ${opt_STANDIN} ${opt_ENV})
    foreach(entry IN LISTS run_environment)
      _eglprobe_env(environment "${entry}")
    endforeach()
    # The stand-in writes its record in binary mode.
    _eglprobe_expect(expected RECORD "\\n" "${run_record}")
    if(run_held)
      list(APPEND expected "-DHELD=${run_held}")
    endif()
  else()
    set(label real-egl)
    _eglprobe_env(environment "STANDIN_RECORD=unset:")
  endif()
  # A real Mesa keeps its shader cache in the test's folder, not the home folder.
  _eglprobe_env(environment "MESA_SHADER_CACHE_DIR=set:${dir}/mesa-shader-cache")

  _eglprobe_command(command ${prefix} ${CMAKE_CROSSCOMPILING_EMULATOR} "$PROBE" ${opt_ARGS})
  add_labelled_test(${name}
    COMMAND "${CMAKE_COMMAND}" "-DDIR=${dir}" "-DSTATUS=${opt_STATUS}" ${expected}
            "-DPROBE=${probe}" "-DCOMMAND=${command}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  # A run that hangs fails in two minutes, not in CTest's 25.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${environment}" TIMEOUT 120)
  set_property(TEST ${name} APPEND PROPERTY LABELS ${label})
  if(fixtures)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
  endif()
endfunction()

# --- the facts add_probe_test's callers pass it ---------------------------------

block(PROPAGATE config_line real_config egl_session_unset with_xvfb with_weston with_closed
  with_status _eglprobe_wine_session _eglprobe_wine_environment)

cmake_path(SET wrappers NORMALIZE "${CMAKE_CURRENT_LIST_DIR}/../wrappers")

# What a real EGL with a matching configuration answers, as a pattern (with \n
# for the platform's newline): config_line the line, real_config the whole.
string(REPEAT "[0-9a-f]" 16 hex_digits)
set(config_line "config:${hex_digits} num_config:1\n")
set(real_config "^EGL: [0-9]+\\.[0-9]+\n${config_line}$")

# For runs against the machine's real EGL (Linux): whatever the caller's session
# points EGL at must not decide their outcomes (add_probe_test's UNSET), and the
# wrappers that give a run an X server or a Wayland compositor of its own.
set(egl_session_unset UNSET DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR EGL_PLATFORM LD_LIBRARY_PATH
  __EGL_VENDOR_LIBRARY_FILENAMES __EGL_VENDOR_LIBRARY_DIRS)
set(with_xvfb sh "${wrappers}/session.sh" xvfb)
set(with_weston sh "${wrappers}/session.sh" weston)
# And the one that closes the run's standard streams (stdout or stdout+stderr).
set(with_closed sh "${wrappers}/with-closed.sh")
# And the one that gives the status a shell gives: 128+N for a signal N.
set(with_status sh "${wrappers}/with-status.sh")

# --- Wine (Windows builds) -------------------------------------------------------

# One prefix in the build tree and one Wine server for the whole run (fixture
# wine), no dialogs for Mono or Gecko, no menu entries in the home folder, no
# display, and none of Wine's own messages in the probe's standard error
# (_eglprobe_wine_environment, without the prefix, which add_probe_test adds).
# Without a shared server, every run of the probe would start and stop Wine
# afresh, and the table would take minutes.
if(WIN32)
  # WINE64 is the toolchain's, and the emulator.
  get_filename_component(wine_dir "${WINE64}" DIRECTORY)
  find_program(WINESERVER wineserver HINTS "${wine_dir}" PATHS /usr/lib/wine
    DOC "Wine's server, from Debian's wine64 package")
  set(wine_tools --wine "${WINE64}" --wineserver "${WINESERVER}")
  # A Wine session of a test's own: a command prefix, the command after it.
  set(_eglprobe_wine_session sh "${wrappers}/session.sh" wine run ${wine_tools} --)
  set(_eglprobe_wine_environment
    "WINEDEBUG=set:-all"
    "WINEDLLOVERRIDES=set:mscoree,mshtml,winemenubuilder.exe="
    "DISPLAY=unset:"
    "WAYLAND_DISPLAY=unset:"
    # Wine 10 looks for a Wayland compositor too: an empty runtime folder of
    # the build's own holds none, where no folder at all has libwayland say so
    # on standard error, and the user's own may hold theirs.
    "XDG_RUNTIME_DIR=set:${CMAKE_CURRENT_BINARY_DIR}/wine-runtime")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/wine-runtime")
  file(CHMOD "${CMAKE_CURRENT_BINARY_DIR}/wine-runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  # Debian's Wine keeps its server's socket folder in TMPDIR, where the run
  # points that (scripts/test.sh); but Debian 13's Wine 10 server aborts, "free():
  # invalid pointer", whenever TMPDIR is set at all, and so gets /tmp.
  execute_process(COMMAND "${WINE64}" --version OUTPUT_VARIABLE wine_version ERROR_QUIET)
  if(wine_version MATCHES "^wine-([0-9]+)" AND CMAKE_MATCH_1 GREATER_EQUAL 10)
    list(APPEND _eglprobe_wine_environment "TMPDIR=unset:")
  endif()
  foreach(action start stop)
    add_labelled_test(wine.${action} COMMAND sh "${wrappers}/session.sh" wine ${action} ${wine_tools})
    set_tests_properties(wine.${action} PROPERTIES ENVIRONMENT_MODIFICATION
      "${_eglprobe_wine_environment};WINEPREFIX=set:${CMAKE_CURRENT_BINARY_DIR}/wine-prefix")
  endforeach()
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
  # A row of the table whose Wine cannot start (its prefix a file, not a
  # folder) fails with Wine's own account of it beside its output, named in the
  # failure, and Wine's reason in it. The probe never runs; were it to, it would
  # load the stand-in beside eglprobe.exe, so the row is the stand-in's, with
  # its record file and the record its first call would leave.
  set(broken "${CMAKE_CURRENT_BINARY_DIR}/probe/wine.account")
  standin_run(run 1)
  set(expected "")
  _eglprobe_expect(expected RECORD "\\n" "${run_record}")
  add_labelled_test(wine.account
    COMMAND sh -c "mkdir -p \"$0\" && : >\"$0/prefix-file\" && exec \"$@\"" "${broken}"
            "${CMAKE_COMMAND}" "-DDIR=${broken}/row" -DSTATUS=0 -DSTDOUT= -DSTDERR= ${expected}
            "-DPROBE=$<TARGET_FILE:eglprobe>" "-DCOMMAND=${WINE64} $PROBE" -P "${CMAKE_CURRENT_LIST_FILE}")
  set_tests_properties(wine.account PROPERTIES
    ENVIRONMENT_MODIFICATION "${_eglprobe_wine_environment};${run_environment};WINEPREFIX=set:${broken}/prefix-file"
    PASS_REGULAR_EXPRESSION "Wine's account: [^\n]*/row/wine-account/wine\\.log, [^\n]*: status 1\n.*\n +the programs Wine started, and its errors [^\n]*\n +wine: cannot use directory [^\n]*prefix-file : Not a directory")
  set_property(TEST wine.account APPEND PROPERTY LABELS standin)
endif()

endblock()

return()
endif()

# --- the runner ------------------------------------------------------------------

# The runner of every probe test: runs its COMMAND (the wrappers, the emulator,
# the probe, as $PROBE, and its arguments, as one sh command line) in the test's folder DIR,
# with standard input from /dev/null, in the environment CTest set; then
# compares, byte for byte, its exit status, standard output and standard error,
# and the stand-in's record, with what the test's own command line expects.
#   cmake -DDIR=<folder> -DSTATUS=<status>
#         -DSTDOUT=<text> | -DSTDOUT_MATCH=<regex> | -DSTDOUT_TO=<file written to>
#         -DSTDERR=<text> | -DSTDERR_MATCH=<regex>
#         [-DRECORD=<text> [-DHELD=<file>]] -DPROBE=<eglprobe> -DCOMMAND=<command line>
#         -P probe-test.cmake
# Texts and patterns are escaped, so that they stay one argument and keep their
# CRs: \n, \r, \\ and \x3b (;). RECORD is the record the stand-in must write, and
# HELD a file it held open that must stay empty. Without RECORD, the run must
# not reach the stand-in: no record may appear. A failure names the command and
# the folder that keeps its output.

foreach(setting DIR STATUS PROBE COMMAND)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "probe-test.cmake: -D${setting}=... is missing")
  endif()
endforeach()
set(stdout_settings 0)
foreach(setting STDOUT STDOUT_MATCH STDOUT_TO)
  if(DEFINED ${setting})
    math(EXPR stdout_settings "${stdout_settings} + 1")
  endif()
endforeach()
set(stderr_settings 0)
foreach(setting STDERR STDERR_MATCH)
  if(DEFINED ${setting})
    math(EXPR stderr_settings "${stderr_settings} + 1")
  endif()
endforeach()
if(NOT stdout_settings EQUAL 1 OR NOT stderr_settings EQUAL 1)
  message(FATAL_ERROR "probe-test.cmake: needs one of STDOUT, STDOUT_MATCH, STDOUT_TO and one of STDERR, STDERR_MATCH")
endif()

# The command's words, as sh splits them (add_probe_test quotes with "..."),
# with the probe in place of the word $PROBE, whatever its path holds.
separate_arguments(words UNIX_COMMAND "${COMMAND}")
set(command "")
foreach(word IN LISTS words)
  if(word STREQUAL "$PROBE")
    set(word "${PROBE}")
  endif()
  list(APPEND command "${word}")
endforeach()
if(NOT command)
  message(FATAL_ERROR "probe-test.cmake: -DCOMMAND=... is missing")
endif()

# The texts back from their escapes.
function(unescape text out)
  string(ASCII 1 backslash)
  string(REPLACE "\\\\" "${backslash}" text "${text}")
  string(REPLACE "\\n" "\n" text "${text}")
  string(REPLACE "\\r" "\r" text "${text}")
  string(REPLACE "\\x3b" ";" text "${text}")
  string(REPLACE "${backslash}" "\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A file's bytes as text, CR and LF included; any other byte outside printable
# ASCII becomes \xNN, so it shows and no pattern matches it by accident. A
# missing file reads as empty. file(READ) without HEX would drop CRs.
function(read_text path out)
  set(hex "")
  if(EXISTS "${path}")
    file(READ "${path}" hex HEX)
  endif()
  set(text "")
  string(LENGTH "${hex}" length)
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR code "0x${byte}")
    if(code EQUAL 10 OR code EQUAL 13 OR (code GREATER_EQUAL 32 AND code LESS 127))
      string(ASCII ${code} char)
      string(APPEND text "${char}")
    else()
      string(APPEND text "\\x${byte}")
    endif()
    math(EXPR at "${at} + 2")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Text in quotes with CR and LF spelt out.
function(shown text out)
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(problems "")
function(problem what got want)
  set(problems "${problems}\n  ${what}: got ${got}\n  ${what}: want ${want}" PARENT_SCOPE)
endfunction()

# expect(<what> <file> EXACT|MATCH <escaped text or pattern>)
function(expect what path mode wanted)
  read_text("${path}" actual)
  unescape("${wanted}" wanted)
  if(mode STREQUAL "MATCH")
    if(NOT actual MATCHES "${wanted}")
      shown("${actual}" a)
      shown("${wanted}" e)
      problem("${what}" "${a}" "a match of ${e}")
    endif()
  elseif(NOT actual STREQUAL wanted)
    shown("${actual}" a)
    shown("${wanted}" e)
    problem("${what}" "${a}" "${e}")
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

# Each run starts in an empty folder.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
set(out "${DIR}/stdout")
if(DEFINED STDOUT_TO)
  set(out "${STDOUT_TO}")
endif()
# Under Wine, the run (and every process it starts, which inherit it) has the
# host's address-space randomization off: ../wrappers/session.sh says why.
set(layout "")
if(DEFINED ENV{WINEPREFIX})
  set(layout setarch -R)
endif()
execute_process(COMMAND ${layout} ${command} WORKING_DIRECTORY "${DIR}"
  INPUT_FILE /dev/null OUTPUT_FILE "${out}" ERROR_FILE "${DIR}/stderr" RESULT_VARIABLE status)

if(NOT status STREQUAL STATUS)
  problem("exit status" "${status}" "${STATUS}")
endif()
if(DEFINED STDERR)
  expect(stderr "${DIR}/stderr" EXACT "${STDERR}")
else()
  expect(stderr "${DIR}/stderr" MATCH "${STDERR_MATCH}")
endif()
if(DEFINED STDOUT)
  expect(stdout "${DIR}/stdout" EXACT "${STDOUT}")
elseif(DEFINED STDOUT_MATCH)
  expect(stdout "${DIR}/stdout" MATCH "${STDOUT_MATCH}")
endif()

# The stand-in's record, and the file it held open.
if(DEFINED RECORD)
  if(NOT EXISTS "${DIR}/record")
    string(APPEND problems "\n  record: none written; the probe did not run against the stand-in EGL")
  else()
    expect(record "${DIR}/record" EXACT "${RECORD}")
  endif()
  if(HELD)
    if(NOT EXISTS "${DIR}/${HELD}")
      string(APPEND problems "\n  ${HELD}: the stand-in never opened it")
    else()
      read_text("${DIR}/${HELD}" text)
      if(NOT text STREQUAL "")
        shown("${text}" text)
        problem("${HELD} (held open by the EGL library)" "${text}" "nothing")
      endif()
    endif()
  endif()
elseif(EXISTS "${DIR}/record")
  string(APPEND problems "\n  record: written; the probe ran against the stand-in, not a real EGL")
endif()

# Under Wine, whose messages are off (they would go to the probe's stderr), a
# failed run gets Wine's own account of the same command beside its output,
# in DIR/wine-account; the verdict stays the first run's.
set(account "")
if(problems AND DEFINED ENV{WINEPREFIX})
  execute_process(COMMAND ${layout} sh "${CMAKE_CURRENT_LIST_DIR}/../wrappers/session.sh" wine-account
      "${DIR}/wine-account" ${command}
    INPUT_FILE /dev/null OUTPUT_VARIABLE account ERROR_VARIABLE account TIMEOUT 100)
  string(STRIP "${account}" account)
  string(REPLACE "\n" "\n  " account "\n${account}")
endif()

if(problems)
  message(FATAL_ERROR "${COMMAND}\n  in ${DIR}, which keeps its stdout, stderr and any record:${problems}${account}")
endif()
