# A real EGL for Windows (label mesa): Mesa's libEGL.dll over softpipe, built
# from Debian's mesa source by scripts/build-mesa-windows.sh into this build
# tree's mesa-windows/ folder, once; later runs reuse it, and it never joins the
# default build. eglprobe.exe runs under Wine from a folder that holds it and
# Mesa's three DLLs, not the stand-in: with no display, and with a real X server.
# And the DLLs import nothing but each other and stock Windows DLLs.

set(mesa_dir "${PROJECT_BINARY_DIR}/mesa-windows")
set(mesa_run "${CMAKE_CURRENT_BINARY_DIR}/with-mesa")
set(mesa_dlls libEGL.dll libgallium_wgl.dll libglapi.dll)

add_test(NAME mesa.windows-build
  COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/build-mesa-windows.sh" "${mesa_dir}")
# Minutes on two cores, the first time.
set_tests_properties(mesa.windows-build PROPERTIES TIMEOUT 3600 FIXTURES_SETUP mesa-windows-build)

# The very eglprobe.exe the other tests run, copied where Windows finds Mesa's
# libEGL.dll beside it.
list(TRANSFORM mesa_dlls PREPEND "${mesa_dir}/bin/" OUTPUT_VARIABLE built_dlls)
add_test(NAME mesa.windows-folder
  COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && cp \"$@\" \"$0\"/"
          "${mesa_run}" "$<TARGET_FILE:eglprobe>" ${built_dlls})
set_tests_properties(mesa.windows-folder PROPERTIES
  FIXTURES_REQUIRED mesa-windows-build FIXTURES_SETUP mesa-windows)

add_test(NAME mesa.windows-imports
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check-binary.sh" dll-imports "${CMAKE_OBJDUMP}"
          ${built_dlls})
set_tests_properties(mesa.windows-imports PROPERTIES FIXTURES_REQUIRED mesa-windows-build)

# Wine's own session, with no display.
add_probe_test(mesa.windows-no-display "" "" 0 "${found}" "" MATCH PROBE "${mesa_run}/eglprobe.exe")
set_tests_properties(mesa.windows-no-display PROPERTIES
  ENVIRONMENT_MODIFICATION "${wine_env}" FIXTURES_REQUIRED "wine;mesa-windows")
# A Wine session of its own, started under a fresh Xvfb.
add_probe_test(mesa.windows-xvfb "" "" 0 "${found}" "" MATCH PROBE "${mesa_run}/eglprobe.exe"
  PREFIX sh "${CMAKE_CURRENT_SOURCE_DIR}/with-xvfb.sh"
         sh "${CMAKE_CURRENT_SOURCE_DIR}/with-wine-session.sh" "${WINESERVER}"
            "${CMAKE_CROSSCOMPILING_EMULATOR}")
set_tests_properties(mesa.windows-xvfb PROPERTIES
  ENVIRONMENT_MODIFICATION "${wine_env};WINEPREFIX=set:${CMAKE_CURRENT_BINARY_DIR}/wine-prefix-x11"
  FIXTURES_REQUIRED mesa-windows)

set_tests_properties(mesa.windows-build mesa.windows-folder mesa.windows-imports
  mesa.windows-no-display mesa.windows-xvfb PROPERTIES LABELS mesa)
