# Release builds' packages (label package): on Linux the .deb that
# dpkg-buildpackage makes from debian/ for this build's architecture, and its
# -dbgsym package, what they hold and lintian's verdict; for Windows the .zip
# made with CPack; the packaged eglprobe run against the stand-in; the same
# bytes from reprotest's build, which varies everything it knows against that
# package's. On Linux also the source package, as scripts/source-package.sh
# makes it, and lintian's verdict on it.

# A Linux cross build's .deb is sbuild --host's, in a root of its own
# (doc/architectures.md), never this machine's dpkg-buildpackage.
if(NOT release_build OR (CMAKE_CROSSCOMPILING AND NOT WIN32))
  return()
endif()

set(packaged "${CMAKE_CURRENT_BINARY_DIR}/package")
if(WIN32)
  add_labelled_test(package.zip
    COMMAND sh "${checks}/check-zip.sh" --cpack "${CMAKE_CPACK_COMMAND}" --build "${PROJECT_BINARY_DIR}"
            --scratch "${packaged}" --version "${PROJECT_VERSION}" --installed-files "${installed_files}"
            --standin "$<TARGET_FILE:standin>" --windres "${WINDRES}")
  set(packaged_probe "${packaged}/eglprobe-${PROJECT_VERSION}-win64/eglprobe.exe")
  set(package_test package.zip)
  set(reproduced zip)
  set(reproduced_how --cmake "${CMAKE_COMMAND}" -- ${configure_like_this})
else()
  # The packaged binary is checked as the built one is (binary.cmake), hardened
  # by dpkg-buildflags. dh builds it with Debian's compiler, GCC, whose
  # fortification leaves __printf_chk.
  add_labelled_test(package.deb
    COMMAND sh "${checks}/check-deb.sh" contents --source "${PROJECT_SOURCE_DIR}" --scratch "${packaged}"
            --version "${PROJECT_VERSION}" --installed-files "${installed_files}" --arch "${deb_arch}"
            --egl "${EGL_LIBRARY}" --readelf "${READELF}" --def "${egl_def_file}" --fortified __printf_chk
            --license "${PROJECT_SOURCE_DIR}/LICENSE")
  set(packaged_probe "${packaged}/root/usr/bin/eglprobe")
  set(package_test package.deb)
  add_labelled_test(package.source
    COMMAND sh "${checks}/check-deb.sh" source --source "${PROJECT_SOURCE_DIR}" --scratch "${packaged}-source")
  set_tests_properties(package.source PROPERTIES FIXTURES_SETUP package-source)
  # lintian is one of the linters, which EGLPROBE_LINT=OFF leaves out.
  if(EGLPROBE_LINT)
    add_labelled_test(package.lintian
      COMMAND sh "${checks}/check-deb.sh" lintian --source "${PROJECT_SOURCE_DIR}" --arch "${deb_arch}"
              --packages "${packaged}" --source-packages "${packaged}-source")
    set_tests_properties(package.lintian PROPERTIES FIXTURES_REQUIRED "package;package-source")
  endif()
  set(reproduced deb)
endif()
# The package and its rebuild are the suite's longest chain: CTest starts it
# first (highest COST, in seconds as CTest would measure them), so that on few
# cores the shorter tests fill the time beside it.
set_tests_properties(${package_test} PROPERTIES FIXTURES_SETUP package COST 30)

# The packaged executable, run as a user would, against the stand-in.
add_probe_test(package.standin PROBE "${packaged_probe}" STANDIN 3 ENV STANDIN_CONFIG=0x1
  STATUS 0 STDOUT "EGL: 1.5\nconfig:0000000000000001 num_config:1\n")
set_property(TEST package.standin APPEND PROPERTY FIXTURES_REQUIRED package)

add_labelled_test(package.reproducible
  COMMAND sh "${checks}/check-reproducible.sh" ${reproduced} --source "${PROJECT_SOURCE_DIR}"
          --scratch "${CMAKE_CURRENT_BINARY_DIR}/reproducible" --control "${packaged}" ${reproduced_how})
set_tests_properties(package.reproducible PROPERTIES FIXTURES_REQUIRED package COST 25)
