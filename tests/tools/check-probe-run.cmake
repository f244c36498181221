# Compares, byte for byte, what one probe test's run wrote in its folder DIR
# (stdout, stderr) with what DIR expects (expected.out and expected.err: the
# text, or a regular expression), and its exit status GOT_STATUS with STATUS;
# then includes the CHECK script, if any, for checks of its own (the
# stand-in's). run-probe.sh ran the COMMAND and hands over here. A failure
# names the command and the folder that keeps its output.
#   cmake -DDIR=<folder> -DSTATUS=<status> -DGOT_STATUS=<status> -DCOMMAND=<command>
#         [-DSTDOUT=exact|match|<file written to>] [-DSTDERR=exact|match]
#         [-DCHECK=<script> [-D<its variable>=...]] -P check-probe-run.cmake

if(NOT DEFINED STDOUT)
  set(STDOUT exact)
endif()
if(NOT DEFINED STDERR)
  set(STDERR exact)
endif()
set(status "${GOT_STATUS}")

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

if(NOT status STREQUAL STATUS)
  problem("exit status" "${status}" "${STATUS}")
endif()
expect(stderr "${STDERR}" "${DIR}/stderr" "${DIR}/expected.err")
if(STDOUT MATCHES "^(exact|match)$")
  expect(stdout "${STDOUT}" "${DIR}/stdout" "${DIR}/expected.out")
endif()
if(CHECK)
  include("${CHECK}")
endif()

if(problems)
  message(FATAL_ERROR "${COMMAND}\n  in ${DIR}, which keeps its stdout, stderr and any record:${problems}")
endif()
