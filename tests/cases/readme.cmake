# The documents as tests (label readme): the command blocks of README.md,
# CONTRIBUTING.md and the documents of doc/, and the examples of the manual
# page, run as a user runs them, each test in a copy of these sources of
# its own under this build's tree, and the output they quote after them
# compared (../tools/readme.sh). A mark just before each block says which test
# runs it, or why none does (tests/README.md); readme.blocks fails on a block
# without one. Each test is registered in the build that has its tools: the
# native Linux build runs the Linux blocks and the MinGW-w64 build the Windows
# ones; a test that builds a preset runs every block of it in one copy, which
# builds it once. None runs one of the suite's own builds or scripts/test.sh
# again: those blocks are marked as the suite. And readme.messages: the
# probe's own words, read from its source; and readme.claims: the documents'
# lists of steps, labels, imports, statuses and files, read from the code.

# Every test that a mark may name, in whichever build it runs.
set(readme_tests quick-start manual-page packages windows mesa-windows angle-windows)

# The contributors' reference, below doc/ (each holds its own blocks).
set(contributor_list doc/install-sets.md doc/builds.md doc/suite.md doc/roots.md
  doc/architectures.md doc/windows.md doc/release-checklist.md)
list(JOIN contributor_list " " contributor_documents)

set(readme "${tools}/readme.sh")
set(source "${PROJECT_SOURCE_DIR}")
set(trees "${CMAKE_CURRENT_BINARY_DIR}/readme")

# readme_run(<name> "<file>..." [<readme.sh option>...]): test readme.<name>
# runs the blocks of the files, in that order, that their marks give it.
function(readme_run name files)
  add_labelled_test(readme.${name}
    COMMAND sh "${readme}" run ${name} --source "${source}" --file "${files}" --tree "${trees}/${name}" ${ARGN})
  # Builds, Xvfb, weston and Wine's first start on two cores.
  set_tests_properties(readme.${name} PROPERTIES TIMEOUT 600)
endfunction()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND release_build)
  list(JOIN readme_tests " " known)
  add_labelled_test(readme.blocks
    COMMAND sh "${readme}" blocks --source "${source}" --known "${known}"
            README.md CONTRIBUTING.md ${contributor_list} tests/README.md doc/eglprobe.1.in)
  # The user's build and install, then the contributor's of the same build.
  readme_run(quick-start "README.md CONTRIBUTING.md doc/builds.md doc/suite.md")
  # dpkg-buildpackage, and in the Debian 13 root apt-get installing and removing
  # what it made.
  readme_run(packages doc/builds.md)
  # apt-get, in the Debian 13 root, one at a time.
  set_tests_properties(readme.quick-start readme.packages PROPERTIES RESOURCE_LOCK apt)
  # The manual page's examples call the eglprobe this build made.
  readme_run(manual-page doc/eglprobe.1.in --path "$<TARGET_FILE_DIR:eglprobe>")
  # The probe's own words, read from its source, in what tells what it prints;
  # and no stale copy of one anywhere.
  add_labelled_test(readme.messages
    COMMAND sh "${checks}/check-messages.sh" --source "${source}"
            --quoting "README.md doc/eglprobe.1.in doc/README-windows.txt.in"
            --mentioning "CONTRIBUTING.md ${contributor_documents} tests/README.md")
  add_labelled_test(readme.claims
    COMMAND ${CMAKE_COMMAND} "-DSOURCE=${source}" "-DCTEST=${CMAKE_CTEST_COMMAND}"
            "-DBUILD=${PROJECT_BINARY_DIR}" "-DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/claims"
            -P "${checks}/check-claims.cmake")
endif()

if(WIN32 AND MINGW AND CMAKE_CROSSCOMPILING)
  # Wine 10's server will not start where TMPDIR is set (../tools/probe-test.cmake).
  set(unset "")
  if("TMPDIR=unset:" IN_LIST _eglprobe_wine_environment)
    set(unset --unset TMPDIR)
  endif()
  readme_run(windows doc/windows.md --wineserver "${WINESERVER}" ${unset})

  # The console transcripts of Mesa's and ANGLE's libEGL.dll, run in the
  # folders where the real-egl tests put each beside this build's eglprobe.exe
  # (real-egl-windows.cmake): Mesa's in the shared Wine session with no
  # display, ANGLE's in a session of its own under Xvfb, as they need.
  foreach(egl mesa-windows angle-windows)
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/with-${egl}")
    set(prefix "${WINE64}")
    set(environment ${_eglprobe_wine_environment} "WINEPREFIX=set:${CMAKE_CURRENT_BINARY_DIR}/wine-prefix")
    set(fixtures wine ${egl})
    if(egl STREQUAL "angle-windows")
      set(prefix ${with_xvfb} ${_eglprobe_wine_session} "${WINE64}")
      set(environment ${_eglprobe_wine_environment}
        "WINEPREFIX=set:${CMAKE_CURRENT_BINARY_DIR}/wine-prefix-readme-${egl}")
      set(fixtures ${egl})
    endif()
    # Xvfb's Mesa keeps its shader cache in the test's tree.
    list(APPEND environment "MESA_SHADER_CACHE_DIR=set:${trees}/${egl}/mesa-shader-cache")
    add_labelled_test(readme.${egl}
      COMMAND sh "${readme}" console ${egl} --source "${source}" --file README.md
              --tree "${trees}/${egl}" --folder "${folder}" -- ${prefix})
    set_tests_properties(readme.${egl} PROPERTIES ENVIRONMENT_MODIFICATION "${environment}"
      FIXTURES_REQUIRED "${fixtures}" TIMEOUT 120)
  endforeach()
endif()
