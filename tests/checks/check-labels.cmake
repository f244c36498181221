# Checks the suite's labels, from what ctest --show-only=json-v1 lists of BUILD:
# every test that runs a probe (through probe-test.cmake, or check-real-egl.sh
# against the real EGL) carries exactly one of
# standin and real-egl, standin exactly when it expects the stand-in's record;
# and no other test carries either.
#   cmake -DCTEST=<ctest> -DBUILD=<build folder> -DSCRATCH=<folder> -P check-labels.cmake
# SCRATCH holds a copy of BUILD's test files while ctest lists them
# (show-tests.cmake says why).

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/show-tests.cmake")
show_tests(json)

set(problems "")
set(probe_tests 0)
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  # One test's object, so that each look-up below parses that alone.
  string(JSON test GET "${json}" tests ${i})
  string(JSON name GET "${test}" name)
  test_command(command "${test}")
  test_labels(labels "${test}")

  set(kinds "")
  foreach(kind standin real-egl)
    if(kind IN_LIST labels)
      list(APPEND kinds ${kind})
    endif()
  endforeach()
  # A runner named with its folder or without, as a working directory allows.
  list(FILTER command INCLUDE REGEX "(^|/)probe-test\\.cmake$|(^|/)check-real-egl\\.sh$|^-DRECORD=")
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
