# The scripts users run (label scripts), native Linux builds: each answers
# --help with its usage on standard output, in 80 columns, and what it cannot
# take (an unknown option or name, a missing value, an empty or extra argument,
# a folder that starts with -) with its usage on standard error and status 2,
# having changed nothing in a copy of the sources it runs from
# (../checks/check-usage.sh); release.sh refuses a tree with uncommitted
# changes, and versions that disagree, before it runs anything
# (../checks/check-release.sh); and a Debian job that passed is left alone
# while its inputs are the same (../checks/check-up-to-date.sh).

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING)
  return()
endif()

# One row: the script, what the case is, the status, its arguments ('' is an
# empty one).
function(usage_row script case status)
  string(REGEX REPLACE "\\.sh$" "" name "${script}")
  add_labelled_test(scripts.${name}-${case}
    COMMAND sh "${checks}/check-usage.sh" --source "${PROJECT_SOURCE_DIR}"
            --scratch "${CMAKE_CURRENT_BINARY_DIR}/usage/${name}-${case}" --status ${status} -- ${script} ${ARGN})
endfunction()

#         script                  case             status arguments
usage_row(install-deps.sh         help             0      --help)
usage_row(install-deps.sh         unknown-option   2      --no-such-option)
usage_row(install-deps.sh         unknown-set      2      probe extra)
usage_row(install-deps.sh         empty            2      '')
usage_row(install-deps.sh         check-nothing    2      --check)
usage_row(install-deps.sh         architecture     2      --check armhf)
usage_row(test.sh                 help             0      --help)
usage_row(test.sh                 unknown-step     2      ci no-such-step)
usage_row(test.sh                 empty            2      '')
usage_row(test-root.sh            help             0      --help)
usage_row(test-root.sh            unknown-release  2      debian1)
usage_row(test-root.sh            unknown-option   2      debian13 --no-such-option)
usage_row(test-root.sh            remove-extra     2      debian13 --remove extra)
usage_row(test-debian13.sh        help             0      --help)
usage_row(test-debian13.sh        unknown-option   2      --no-such-option)
usage_row(test-debian-jobs.sh     help             0      --help)
usage_row(test-debian-jobs.sh     no-job           2      '')
usage_row(test-debian-jobs.sh     unknown-root     2      sbuild debian14 amd64)
usage_row(test-debian-jobs.sh     unknown-option   2      --no-such-option x.dsc)
usage_row(source-package.sh       help             0      --help)
usage_row(source-package.sh       dash-folder      2      -x)
usage_row(source-package.sh       extra            2      one two)
usage_row(source-package.sh       empty            2      '')
usage_row(build-mesa-windows.sh   help             0      --help)
usage_row(build-mesa-windows.sh   dash-folder      2      -x)
usage_row(build-mesa-windows.sh   extra            2      one two)
usage_row(build-mesa-windows.sh   empty            2      '')
usage_row(build-mesa-own.sh       help             0      --help)
usage_row(build-mesa-own.sh       dash-folder      2      -x)
usage_row(build-mesa-own.sh       extra            2      one two)
usage_row(fetch-angle-windows.sh  help             0      --help)
usage_row(fetch-angle-windows.sh  dash-folder      2      --no-such-option)
usage_row(fetch-angle-windows.sh  empty-after-dashes 2    -- '')
usage_row(under-load.sh           help             0      --help)
usage_row(under-load.sh           no-command       2      --runs 3)
usage_row(under-load.sh           zero-runs        2      --runs 0 true)
usage_row(under-load.sh           unknown-load     2      --load network true)
usage_row(under-load.sh           bad-cores        2      --cores no-such-cpu true)
usage_row(under-load.sh           empty            2      '')
usage_row(release.sh              help             0      --help)
usage_row(release.sh              extra            2      now)

foreach(refusal dirty versions)
  add_labelled_test(scripts.release-refuses-${refusal}
    COMMAND sh "${checks}/check-release.sh" --source "${PROJECT_SOURCE_DIR}"
            --scratch "${CMAKE_CURRENT_BINARY_DIR}/release/${refusal}" ${refusal})
endforeach()

# A Debian job that passed is left alone on the same inputs, and runs again
# once the build it reads or the source package changes.
add_labelled_test(scripts.debian-jobs-up-to-date
  COMMAND sh "${checks}/check-up-to-date.sh" --source "${PROJECT_SOURCE_DIR}"
          --scratch "${CMAKE_CURRENT_BINARY_DIR}/up-to-date")
