# Release builds' packages (label package): the .deb or the .zip made with
# CPack, what it holds, the packaged eglprobe run against the stand-in,
# lintian's verdict on the .deb, and the same bytes from two more builds of
# these sources elsewhere, under another umask and time zone.

if(NOT release_build)
  return()
endif()

set(packaged "${CMAKE_CURRENT_BINARY_DIR}/package")
set(made_by --cpack "${CMAKE_CPACK_COMMAND}" --build "${PROJECT_BINARY_DIR}" --scratch "${packaged}"
  --version "${PROJECT_VERSION}" --installed-files "${installed_files}")
if(WIN32)
  add_labelled_test(package.zip
    COMMAND sh "${tools}/check-zip.sh" ${made_by} --standin "$<TARGET_FILE:standin>"
            --windres "${WINDRES}")
  set(packaged_probe "${packaged}/eglprobe-${PROJECT_VERSION}-win64/eglprobe.exe")
  set(package_test package.zip)
else()
  # The packaged binary is checked as the built one is (binary.cmake).
  set(elf_checks --readelf "${READELF}" --def "${egl_def_file}")
  if(hardened)
    list(APPEND elf_checks --hardened yes --compile-commands "${compile_commands}" --fortified ${fortified})
  else()
    list(APPEND elf_checks --hardened no)
  endif()
  add_labelled_test(package.deb
    COMMAND sh "${tools}/check-deb.sh" contents ${made_by} --arch "${deb_arch}" ${elf_checks}
            --license "${PROJECT_SOURCE_DIR}/LICENSE")
  set(packaged_probe "${packaged}/root/usr/bin/eglprobe")
  set(package_test package.deb)
  # lintian is one of the linters, which EGLPROBE_LINT=OFF leaves out.
  if(EGLPROBE_LINT)
    add_labelled_test(package.lintian
      COMMAND sh "${tools}/check-deb.sh" lintian
              --deb "${packaged}/eglprobe_${PROJECT_VERSION}_${deb_arch}.deb")
    set_tests_properties(package.lintian PROPERTIES FIXTURES_REQUIRED package)
  endif()
endif()
set_tests_properties(${package_test} PROPERTIES FIXTURES_SETUP package)

# The packaged executable, run as a user would, against the stand-in.
add_probe_test(package.standin PROBE "${packaged_probe}" STANDIN 3 ENV STANDIN_CONFIG=0x1
  STATUS 0 STDOUT "EGL: 1.5\nconfig:0000000000000001 num_config:1\n")
set_property(TEST package.standin APPEND PROPERTY FIXTURES_REQUIRED package)

# Two more builds of these sources, configured as this one.
add_labelled_test(package.reproducible
  COMMAND sh "${tools}/check-reproducible.sh" --source "${PROJECT_SOURCE_DIR}"
          --scratch "${CMAKE_CURRENT_BINARY_DIR}/reproducible" --cmake "${CMAKE_COMMAND}"
          -- ${configure_like_this} "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
          "-DEGLPROBE_MAINTAINER=${EGLPROBE_MAINTAINER}")
