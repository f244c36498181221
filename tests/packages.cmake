# Release builds' packages (label package): the .deb or the .zip made with
# CPack, what it holds, the packaged eglprobe run against the stand-in,
# lintian's verdict on the .deb, and the same bytes from two more builds of
# these sources elsewhere, under another umask and time zone.

if(NOT release_build OR (NOT WIN32 AND NOT EGLPROBE_HARDEN))
  return()
endif()

set(packaged "${CMAKE_CURRENT_BINARY_DIR}/package")
set(made_by --cpack "${CMAKE_CPACK_COMMAND}" --build "${PROJECT_BINARY_DIR}" --scratch "${packaged}"
  --version "${PROJECT_VERSION}" --files "${installed_files}")
if(WIN32)
  add_labelled_test(package.zip
    COMMAND sh "${tools}/check-zip.sh" ${made_by} --standin "$<TARGET_FILE:standin>"
            --windres "${WINDRES}")
  set(packaged_probe "${packaged}/eglprobe-${PROJECT_VERSION}-win64/eglprobe.exe")
  set(package_test package.zip)
else()
  set(deb_arch "${EGLPROBE_DEB_ARCH}")
  if(NOT deb_arch)
    execute_process(COMMAND dpkg --print-architecture
      OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  add_labelled_test(package.deb
    COMMAND sh "${tools}/check-deb.sh" contents ${made_by} --arch "${deb_arch}"
            --readelf "${READELF}" --compile-commands "${compile_commands}"
            --fortified ${fortified} --def "${EGL_DEF_FILE}"
            --license "${PROJECT_SOURCE_DIR}/LICENSE")
  set(packaged_probe "${packaged}/root/usr/bin/eglprobe")
  set(package_test package.deb)
  add_labelled_test(package.lintian
    COMMAND sh "${tools}/check-deb.sh" lintian
            --deb "${packaged}/eglprobe_${PROJECT_VERSION}_${deb_arch}.deb")
  set_tests_properties(package.lintian PROPERTIES FIXTURES_REQUIRED package)
endif()
set_tests_properties(${package_test} PROPERTIES FIXTURES_SETUP package)

# The packaged executable, run as a user would, against the stand-in.
add_probe_test(package.standin PROBE "${packaged_probe}" STANDIN 3 ENV STANDIN_CONFIG=0x1
  STATUS 0 STDOUT "EGL: 1.5\nconfig:0000000000000001 num_config:1\n")
set_property(TEST package.standin APPEND PROPERTY FIXTURES_REQUIRED package)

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
add_labelled_test(package.reproducible
  COMMAND sh "${tools}/check-reproducible.sh" --source "${PROJECT_SOURCE_DIR}"
          --scratch "${CMAKE_CURRENT_BINARY_DIR}/reproducible" --cmake "${CMAKE_COMMAND}"
          --generator "${CMAKE_GENERATOR}" -- ${configuration})
