# The suite itself (label suite): its labels mean one thing each, so that
# -L standin and -L real-egl select exactly the runs of the probe against the
# stand-in and against a real EGL, in every build.

add_labelled_test(suite.labels
  COMMAND ${CMAKE_COMMAND} "-DCTEST=${CMAKE_CTEST_COMMAND}" "-DBUILD=${PROJECT_BINARY_DIR}"
          "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/labels" -P "${checks}/check-labels.cmake")
