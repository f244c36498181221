# The quality gates (label lint): clang-format, clang-tidy and cppcheck over the
# sources, and man's warnings on the manual page. Each fails on any finding.

if(NOT CMAKE_CROSSCOMPILING AND NOT CMAKE_HOST_WIN32)
  foreach(gate format tidy cppcheck)
    add_test(NAME lint.${gate}
      COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/lint.sh" ${gate} "${PROJECT_SOURCE_DIR}"
              "${PROJECT_BINARY_DIR}")
  endforeach()
  add_test(NAME lint.man
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/lint.sh" man "${PROJECT_SOURCE_DIR}"
            "${PROJECT_BINARY_DIR}/eglprobe.1")
  set_tests_properties(lint.format lint.tidy lint.cppcheck lint.man PROPERTIES LABELS lint)
endif()
