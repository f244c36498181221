# The runner of every probe test: runs its COMMAND (the wrappers, the emulator,
# the probe and its arguments, as one sh command line) in the test's folder DIR,
# with standard input from /dev/null, in the environment CTest set; then
# compares, byte for byte, its exit status, standard output and standard error,
# and the stand-in's record, with what the test's own command line expects.
#   cmake -DDIR=<folder> -DSTATUS=<status>
#         -DSTDOUT=<text> | -DSTDOUT_MATCH=<regex> | -DSTDOUT_TO=<file written to>
#         -DSTDERR=<text> | -DSTDERR_MATCH=<regex>
#         [-DRECORD=<text> [-DHELD=<file>]] -DCOMMAND=<command line>
#         -P probe-test.cmake
# Texts and patterns are escaped, so that they stay one argument and keep their
# CRs: \n, \r, \\ and \x3b (;). RECORD is the record the stand-in must write, and
# HELD a file it held open that must stay empty. Without RECORD, the run must
# not reach the stand-in: no record may appear. A failure names the command and
# the folder that keeps its output.

foreach(setting DIR STATUS COMMAND)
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

# The command's words, as sh splits them (add_probe_test quotes with "...").
separate_arguments(command UNIX_COMMAND "${COMMAND}")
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
execute_process(COMMAND ${command} WORKING_DIRECTORY "${DIR}"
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

if(problems)
  message(FATAL_ERROR "${COMMAND}\n  in ${DIR}, which keeps its stdout, stderr and any record:${problems}")
endif()
