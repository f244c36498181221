# show_tests(<var>): what ctest --show-only=json-v1 lists of BUILD's tests, in
# <var>. ctest rewrites the record of its last run (Testing/Temporary/
# LastTest.log) in the tree it lists, even for --show-only: it lists a copy of
# BUILD's test files in SCRATCH, removed again after, so that BUILD's record
# stays that of the run the calling test is part of. Reads CTEST, BUILD and
# SCRATCH. test_command() and test_labels() read one test's object of it.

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

function(show_tests var)
  file(REMOVE_RECURSE "${SCRATCH}")
  copy_test_files("${BUILD}" "${SCRATCH}")
  execute_process(COMMAND "${CTEST}" --show-only=json-v1 WORKING_DIRECTORY "${SCRATCH}"
    OUTPUT_VARIABLE json RESULT_VARIABLE result)
  file(REMOVE_RECURSE "${SCRATCH}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ctest --show-only=json-v1 of ${BUILD}'s tests failed: ${result}")
  endif()
  set(${var} "${json}" PARENT_SCOPE)
endfunction()

# test_command(<var> <test>): the words of one test's command (none for a test
# without one), <test> one object of the listing's "tests".
function(test_command var test)
  set(words "")
  string(JSON count ERROR_VARIABLE no_command LENGTH "${test}" command)
  if(NOT no_command AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(w RANGE ${last})
      string(JSON word GET "${test}" command ${w})
      list(APPEND words "${word}")
    endforeach()
  endif()
  set(${var} "${words}" PARENT_SCOPE)
endfunction()

# test_labels(<var> <test>): its LABELS.
function(test_labels var test)
  set(labels "")
  string(JSON count LENGTH "${test}" properties)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(p RANGE ${last})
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
  endif()
  set(${var} "${labels}" PARENT_SCOPE)
endfunction()
