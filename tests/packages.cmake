# Release builds' packages (label package): the .deb or the .zip made with CPack,
# what it holds, the packaged eglprobe run against the stand-in, lintian's
# verdict on the .deb, and the same bytes from a second build elsewhere, under
# another umask and time zone.

if(release_build)
  set(packaged "${CMAKE_CURRENT_BINARY_DIR}/package")
  if(WIN32)
    add_test(NAME package.zip
      COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-package.sh" zip "${CMAKE_CPACK_COMMAND}"
              "${PROJECT_BINARY_DIR}" "${packaged}" "${PROJECT_VERSION}" "${installed_files}"
              "$<TARGET_FILE:fake_egl>" "${CMAKE_RC_COMPILER}")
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
              "${READELF}" ${fortified} "${deb_arch}" "${PROJECT_SOURCE_DIR}/LICENSE")
    set(packaged_probe "${packaged}/root/usr/bin/eglprobe")
    set(package_test package.deb)
    add_test(NAME package.lintian
      COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-package.sh" lintian
              "${packaged}/eglprobe_${PROJECT_VERSION}_${deb_arch}.deb")
    set_tests_properties(package.lintian PROPERTIES LABELS package FIXTURES_REQUIRED package)
  endif()
  if(package_test)
    set_tests_properties(${package_test} PROPERTIES LABELS package FIXTURES_SETUP package)
    # The packaged executable, run as a user would, against the stand-in.
    probe_case(packaged "CONFIG=0x1" "" 3 0 "${v}config:0000000000000001 num_config:1\n" ""
      PROBE "${packaged_probe}")
    set_property(TEST probe.packaged APPEND PROPERTY FIXTURES_REQUIRED package)
    set_tests_properties(probe.packaged PROPERTIES LABELS package)

    # Two more builds of these sources, configured as this one.
    set(configuration "-DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}"
      "-DEGLPROBE_MAINTAINER=${EGLPROBE_MAINTAINER}")
    if(CMAKE_TOOLCHAIN_FILE)
      list(APPEND configuration "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}")
    else()
      list(APPEND configuration "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}")
    endif()
    if(EGL_HEADER_SOURCE)
      list(APPEND configuration "-DEGL_HEADER_SOURCE=${EGL_HEADER_SOURCE}")
    endif()
    add_test(NAME package.reproducible
      COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-reproducible.sh" "${PROJECT_SOURCE_DIR}"
              "${CMAKE_CURRENT_BINARY_DIR}/reproducible" "${CMAKE_COMMAND}" "${CMAKE_GENERATOR}"
              ${configuration})
    set_tests_properties(package.reproducible PROPERTIES LABELS package)
  endif()
endif()

