# Runs eglprobe once for one case and compares, byte for byte, its standard output,
# standard error and (against the stand-in) the stand-in's call record with what
# the case folder expects, as well as the exit status. A run that is not against
# the stand-in must leave no record. A file that the case has the stand-in hold
# open (STANDIN_HOLD) must stay empty. The environment is the test's, as CTest
# set it (add_probe_test in ../shared.cmake).
#   cmake -DCASE=<case folder> -DPROBE=<eglprobe> -P run-case.cmake

include("${CASE}/case.cmake")

set(held "$ENV{STANDIN_HOLD}")
file(REMOVE "${CASE}/stdout" "${CASE}/stderr" "${CASE}/record")
if(held)
  file(REMOVE "${CASE}/${held}")
endif()

set(stdout_file "${CASE}/stdout")
if(case_stdout_mode STREQUAL "to")
  set(stdout_file "${case_stdout_to}")
endif()
execute_process(
  COMMAND ${case_prefix} ${case_emulator} "${PROBE}" ${case_args}
  WORKING_DIRECTORY "${CASE}"
  INPUT_FILE /dev/null
  OUTPUT_FILE "${stdout_file}"
  ERROR_FILE "${CASE}/stderr"
  RESULT_VARIABLE status)

# A file's bytes in hex; a missing file reads as empty. file(READ) without HEX
# would drop carriage returns.
function(read_hex path out)
  set(hex "")
  if(EXISTS "${path}")
    file(READ "${path}" hex HEX)
  endif()
  set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# Hex back to text, CR and LF included; any other byte outside printable ASCII
# becomes \xNN, so it shows and no pattern matches it by accident.
function(hex_text hex out)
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

# Compares a file with an expected file, byte for byte.
function(expect_file what path expected_path)
  read_hex("${path}" actual)
  read_hex("${expected_path}" expected)
  if(NOT actual STREQUAL expected)
    hex_text("${actual}" a)
    hex_text("${expected}" e)
    shown("${a}" a)
    shown("${e}" e)
    problem("${what}" "${a}" "${e}")
    set(problems "${problems}" PARENT_SCOPE)
  endif()
endfunction()

if(NOT status STREQUAL case_status)
  problem("exit status" "${status}" "${case_status}")
endif()

# Compares a file with an expected file, byte for byte, or with the regular
# expression an expected file holds.
function(expect what mode path expected_path)
  if(mode STREQUAL "match")
    read_hex("${path}" hex)
    hex_text("${hex}" actual)
    read_hex("${expected_path}" hex)
    hex_text("${hex}" pattern)
    if(NOT actual MATCHES "${pattern}")
      shown("${actual}" a)
      shown("${pattern}" e)
      problem(${what} "${a}" "a match of ${e}")
      set(problems "${problems}" PARENT_SCOPE)
    endif()
  else()
    expect_file(${what} "${path}" "${expected_path}")
    set(problems "${problems}" PARENT_SCOPE)
  endif()
endfunction()

expect(stderr "${case_stderr_mode}" "${CASE}/stderr" "${CASE}/expected.err")
if(NOT case_stdout_mode STREQUAL "to")
  expect(stdout "${case_stdout_mode}" "${CASE}/stdout" "${CASE}/expected.out")
endif()

if(case_record)
  if(NOT EXISTS "${CASE}/record")
    string(APPEND problems "\n  record: none written; the probe did not run against the stand-in EGL")
  else()
    expect_file(record "${CASE}/record" "${CASE}/expected.record")
  endif()
elseif(EXISTS "${CASE}/record")
  string(APPEND problems "\n  record: written; the probe ran against the stand-in, not a real EGL")
endif()

if(held)
  if(NOT EXISTS "${CASE}/${held}")
    string(APPEND problems "\n  ${held}: the stand-in never opened it")
  else()
    read_hex("${CASE}/${held}" hex)
    if(NOT hex STREQUAL "")
      hex_text("${hex}" text)
      shown("${text}" text)
      problem("${held} (held open by the EGL library)" "${text}" "nothing")
    endif()
  endif()
endif()

if(problems)
  message(FATAL_ERROR "case ${CASE}:${problems}")
endif()
