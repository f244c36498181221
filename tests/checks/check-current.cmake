# Brings the build up to date before any other test runs (fixture build-current),
# so that no test passes on a binary older than its sources; and fails when that
# build configured again and changed the list of tests, which this ctest read
# before: its run would then be the old list's.
#   cmake -DBUILD=<build> -DCONFIG=<config> -P check-current.cmake

cmake_minimum_required(VERSION 3.25)

function(test_lists var)
  set(sums "")
  foreach(file "${BUILD}/CTestTestfile.cmake" "${BUILD}/tests/CTestTestfile.cmake")
    if(EXISTS "${file}")
      file(SHA256 "${file}" sum)
      list(APPEND sums "${sum}")
    endif()
  endforeach()
  set(${var} "${sums}" PARENT_SCOPE)
endfunction()

test_lists(before)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --config "${CONFIG}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building ${BUILD} failed: ${result}")
endif()
test_lists(after)
# The message's first words are build.current's FAIL_REGULAR_EXPRESSION, which
# ctest quotes on the test's own line: keep them short, so that CMake does not
# wrap them.
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the list of tests changed: run ctest again. The build configured again, and this run listed the tests as they were before.")
endif()
