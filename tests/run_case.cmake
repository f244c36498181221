# Runs eglprobe once for one case and compares, byte for byte, its standard output,
# standard error and (against the stand-in) the stand-in's call record with what
# the case folder expects, as well as the exit status.
#   cmake -DCASE=<case folder> -DPROBE=<eglprobe> [-DEMULATOR=<wine>] -P run_case.cmake

include("${CASE}/case.cmake")

foreach(var IN LISTS case_unset)
  unset(ENV{${var}})
endforeach()
foreach(assignment IN LISTS case_env)
  string(FIND "${assignment}" "=" at)
  string(SUBSTRING "${assignment}" 0 ${at} var)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${assignment}" ${at} -1 value)
  set(ENV{${var}} "${value}")
endforeach()

# Relative, so that the same path works for a Windows program under Wine.
set(ENV{FAKE_EGL_RECORD} record)
file(REMOVE "${CASE}/stdout" "${CASE}/stderr" "${CASE}/record")

set(stdout_file "${CASE}/stdout")
if(case_stdout_to)
  set(stdout_file "${case_stdout_to}")
endif()
if(CMAKE_HOST_WIN32)
  set(no_input NUL)
else()
  set(no_input /dev/null)
endif()
execute_process(
  COMMAND ${case_prefix} ${EMULATOR} "${PROBE}" ${case_args}
  WORKING_DIRECTORY "${CASE}"
  INPUT_FILE "${no_input}"
  OUTPUT_FILE "${stdout_file}"
  ERROR_FILE "${CASE}/stderr"
  RESULT_VARIABLE status)

function(shown text out)
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(problems "")
function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    shown("${actual}" a)
    shown("${expected}" e)
    set(problems "${problems}\n  ${what}: got ${a}\n  ${what}: want ${e}" PARENT_SCOPE)
  endif()
endfunction()

function(read_file path out)
  set(text "")
  if(EXISTS "${path}")
    file(READ "${path}" text)
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

expect("exit status" "${status}" "${case_status}")

read_file("${CASE}/stderr" actual)
read_file("${CASE}/expected.err" expected)
expect("stderr" "${actual}" "${expected}")

if(NOT case_stdout_to)
  read_file("${CASE}/stdout" actual)
  if(case_stdout_regex)
    if(NOT actual MATCHES "${case_stdout_regex}")
      shown("${actual}" a)
      string(APPEND problems "\n  stdout: got ${a}\n  stdout: want a match of ${case_stdout_regex}")
    endif()
  else()
    read_file("${CASE}/expected.out" expected)
    expect("stdout" "${actual}" "${expected}")
  endif()
endif()

if(case_record)
  if(NOT EXISTS "${CASE}/record")
    string(APPEND problems "\n  record: none written; the probe did not run against the stand-in EGL")
  else()
    read_file("${CASE}/record" actual)
    read_file("${CASE}/expected.record" expected)
    expect("record" "${actual}" "${expected}")
  endif()
endif()

if(problems)
  message(FATAL_ERROR "case ${CASE}:${problems}")
endif()
