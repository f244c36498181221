# show_tests(<var>): what ctest --show-only=json-v1 lists of BUILD's tests, in
# <var>. ctest rewrites the record of its last run (Testing/Temporary/
# LastTest.log) in the tree it lists, even for --show-only: it lists a copy of
# BUILD's test files in SCRATCH, removed again after, so that BUILD's record
# stays that of the run the calling test is part of. Reads CTEST, BUILD and
# SCRATCH.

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
