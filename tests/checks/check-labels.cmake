# Checks the suite's labels, from what ctest --show-only=json-v1 lists of BUILD:
# every test that runs a probe (through probe-test.cmake, or check-real-egl.sh
# against the real EGL) carries exactly one of
# standin and real-egl, standin exactly when it expects the stand-in's record;
# and no other test carries either.
#   cmake -DCTEST=<ctest> -DBUILD=<build folder> -DSCRATCH=<folder> -P check-labels.cmake
# ctest rewrites the record of its last run (Testing/Temporary/LastTest.log) in
# the tree it lists, even for --show-only: it lists a copy of BUILD's test
# files in SCRATCH, so that BUILD's record stays that of the run this test is
# part of.

cmake_minimum_required(VERSION 3.25)

# copy_test_files(<from> <to>): the CTestTestfile.cmake of <from> and of each
# folder it names in subdirs(), in the same places below <to>.
function(copy_test_files from to)
  if(NOT EXISTS "${from}/CTestTestfile.cmake")
    return()
  endif()
  file(MAKE_DIRECTORY "${to}")
  file(COPY_FILE "${from}/CTestTestfile.cmake" "${to}/CTestTestfile.cmake")
  file(STRINGS "${from}/CTestTestfile.cmake" folders ENCODING UTF-8 REGEX "^subdirs\\(\"[^\"/][^\"]*\"\\)$")
  foreach(line IN LISTS folders)
    string(REGEX REPLACE "^subdirs\\(\"(.*)\"\\)$" "\\1" folder "${line}")
    copy_test_files("${from}/${folder}" "${to}/${folder}")
  endforeach()
endfunction()
file(REMOVE_RECURSE "${SCRATCH}")
copy_test_files("${BUILD}" "${SCRATCH}")

execute_process(COMMAND "${CTEST}" --show-only=json-v1 WORKING_DIRECTORY "${SCRATCH}"
  OUTPUT_VARIABLE json RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest --show-only=json-v1 of ${BUILD}'s tests failed: ${result}")
endif()

set(problems "")
set(probe_tests 0)
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  # One test's object, so that each look-up below parses that alone.
  string(JSON test GET "${json}" tests ${i})
  string(JSON name GET "${test}" name)
  set(command "")
  string(JSON words ERROR_VARIABLE no_command LENGTH "${test}" command)
  if(NOT no_command)
    math(EXPR last_word "${words} - 1")
    foreach(w RANGE ${last_word})
      string(JSON word GET "${test}" command ${w})
      list(APPEND command "${word}")
    endforeach()
  endif()
  set(labels "")
  string(JSON properties LENGTH "${test}" properties)
  math(EXPR last_property "${properties} - 1")
  foreach(p RANGE ${last_property})
    string(JSON property GET "${test}" properties ${p} name)
    if(property STREQUAL "LABELS")
      string(JSON values LENGTH "${test}" properties ${p} value)
      math(EXPR last_value "${values} - 1")
      foreach(v RANGE ${last_value})
        string(JSON label GET "${test}" properties ${p} value ${v})
        list(APPEND labels "${label}")
      endforeach()
    endif()
  endforeach()

  set(kinds "")
  foreach(kind standin real-egl)
    if(kind IN_LIST labels)
      list(APPEND kinds ${kind})
    endif()
  endforeach()
  list(FILTER command INCLUDE REGEX "/probe-test\\.cmake$|/check-real-egl\\.sh$|^-DRECORD=")
  list(LENGTH command found)
  if(found EQUAL 0)
    if(kinds)
      string(APPEND problems "\n  ${name}: labelled ${kinds}, but runs no probe")
    endif()
    continue()
  endif()
  math(EXPR probe_tests "${probe_tests} + 1")
  if(found EQUAL 2)
    set(want standin)
  else()
    set(want real-egl)
  endif()
  if(NOT kinds STREQUAL want)
    string(APPEND problems "\n  ${name}: labelled '${kinds}', not '${want}' alone (labels: ${labels})")
  endif()
endforeach()

if(probe_tests EQUAL 0)
  string(APPEND problems "\n  no test runs a probe: ctest lists ${count}")
endif()
if(problems)
  message(FATAL_ERROR "labels in ${BUILD}:${problems}")
endif()
message(STATUS "${probe_tests} of ${count} tests run a probe, each labelled standin or real-egl")
