# The stand-in's checks of one probe run, included by tools/check-probe-run.cmake once
# the run has ended, in its folder DIR, with its helpers (problem, expect_file,
# read_hex, hex_text, shown). STANDIN is "expected" for a run against the
# stand-in: the record it wrote must be the expected one, and the file HELD (if
# any) that it kept open must have stayed empty. It is "kept-out" for a run
# that must not reach the stand-in: no record may appear.

if(STANDIN STREQUAL "expected")
  if(NOT EXISTS "${DIR}/record")
    string(APPEND problems "\n  record: none written; the probe did not run against the stand-in EGL")
  else()
    expect_file(record "${DIR}/record" "${DIR}/expected.record")
  endif()
  if(HELD)
    if(NOT EXISTS "${DIR}/${HELD}")
      string(APPEND problems "\n  ${HELD}: the stand-in never opened it")
    else()
      read_hex("${DIR}/${HELD}" hex)
      if(NOT hex STREQUAL "")
        hex_text("${hex}" text)
        shown("${text}" text)
        problem("${HELD} (held open by the EGL library)" "${text}" "nothing")
      endif()
    endif()
  endif()
elseif(STANDIN STREQUAL "kept-out")
  if(EXISTS "${DIR}/record")
    string(APPEND problems "\n  record: written; the probe ran against the stand-in, not a real EGL")
  endif()
else()
  message(FATAL_ERROR "check-run.cmake: STANDIN is '${STANDIN}', not expected or kept-out")
endif()
