# Release builds' packages (label package): the .deb or the .zip made with CPack,
# what it holds, and the packaged eglprobe run against the stand-in.

if(release_build)
  set(packaged "${CMAKE_CURRENT_BINARY_DIR}/package")
  if(WIN32)
    add_test(NAME package.zip
      COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-package.sh" zip "${CMAKE_CPACK_COMMAND}"
              "${PROJECT_BINARY_DIR}" "${packaged}" "${PROJECT_VERSION}" "${installed_files}"
              "$<TARGET_FILE:fake_egl>")
    set(packaged_probe "${packaged}/eglprobe-${PROJECT_VERSION}-win64/eglprobe.exe")
    set(package_test package.zip)
  elseif(EGLPROBE_HARDEN)
    set(deb_arch "${EGLPROBE_DEB_ARCH}")
    if(NOT deb_arch)
      execute_process(COMMAND dpkg --print-architecture
        OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    add_test(NAME package.deb
      COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-package.sh" deb "${CMAKE_CPACK_COMMAND}"
              "${PROJECT_BINARY_DIR}" "${packaged}" "${PROJECT_VERSION}" "${installed_files}"
              "${READELF}" ${fortified} "${deb_arch}")
    set(packaged_probe "${packaged}/root/usr/bin/eglprobe")
    set(package_test package.deb)
  endif()
  if(package_test)
    set_tests_properties(${package_test} PROPERTIES LABELS package FIXTURES_SETUP package)
    # The packaged executable, run as a user would, against the stand-in.
    probe_case(packaged "CONFIG=0x1" "" 3 0 "${v}config:0000000000000001 num_config:1\n" ""
      PROBE "${packaged_probe}")
    set_property(TEST probe.packaged APPEND PROPERTY FIXTURES_REQUIRED package)
    set_tests_properties(probe.packaged PROPERTIES LABELS package)
  endif()
endif()

