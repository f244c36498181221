# The quality gates (label lint), native builds only: clang-format, clang-tidy
# and cppcheck over the sources the build compiles (its compile_commands.json),
# shellcheck over every shell script of the project, and man's warnings on the
# manual page. Each fails on any finding.

if(CMAKE_CROSSCOMPILING)
  return()
endif()

foreach(gate format tidy cppcheck)
  add_labelled_test(lint.${gate}
    COMMAND sh "${checks}/lint.sh" ${gate} --source "${PROJECT_SOURCE_DIR}"
            --compile-commands "${compile_commands}")
endforeach()
add_labelled_test(lint.shell COMMAND sh "${checks}/lint.sh" shell --source "${PROJECT_SOURCE_DIR}")
add_labelled_test(lint.man
  COMMAND sh "${checks}/lint.sh" man --page "${man_page}")
