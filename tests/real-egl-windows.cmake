# A real EGL for Windows (label real-egl), in the Windows cross build: Mesa's
# libEGL.dll over softpipe, built from Debian's mesa source by
# scripts/build-mesa-windows.sh into this build tree's mesa-windows/ folder,
# once; later runs reuse it, and it never joins the default build. eglprobe.exe
# runs under Wine from a folder that holds it and Mesa's three DLLs, not the
# stand-in: with no display, and with a real X server. And the DLLs import
# nothing but each other and stock Windows DLLs.

if(NOT (MINGW AND CMAKE_CROSSCOMPILING))
  return()
endif()

set(mesa_dir "${PROJECT_BINARY_DIR}/mesa-windows")
set(mesa_run "${CMAKE_CURRENT_BINARY_DIR}/with-mesa")
set(mesa_dlls libEGL.dll libgallium_wgl.dll libglapi.dll)
list(TRANSFORM mesa_dlls PREPEND "${mesa_dir}/bin/" OUTPUT_VARIABLE built_dlls)

add_labelled_test(real-egl.mesa-windows-build
  COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/build-mesa-windows.sh" "${mesa_dir}")
# Minutes on two cores, the first time.
set_tests_properties(real-egl.mesa-windows-build PROPERTIES
  TIMEOUT 3600 FIXTURES_SETUP mesa-windows-build)

# The very eglprobe.exe the other tests run, copied where Windows finds Mesa's
# libEGL.dll beside it.
add_labelled_test(real-egl.mesa-windows-folder
  COMMAND sh -c "rm -rf \"$0\" && mkdir -p \"$0\" && cp \"$@\" \"$0\"/"
          "${mesa_run}" "$<TARGET_FILE:eglprobe>" ${built_dlls})
set_tests_properties(real-egl.mesa-windows-folder PROPERTIES
  FIXTURES_REQUIRED mesa-windows-build FIXTURES_SETUP mesa-windows)

add_labelled_test(real-egl.mesa-windows-imports
  COMMAND sh "${tools}/check-pe.sh" dll-imports --objdump "${OBJDUMP}" ${built_dlls})
set_tests_properties(real-egl.mesa-windows-imports PROPERTIES FIXTURES_REQUIRED mesa-windows-build)

# The table's shared Wine session, with no display.
add_probe_test(real-egl.mesa-windows-no-display PROBE "${mesa_run}/eglprobe.exe"
  STATUS 0 STDOUT_MATCH "${real_config}")
# A Wine session of its own, started under a fresh Xvfb.
add_probe_test(real-egl.mesa-windows-x11 PROBE "${mesa_run}/eglprobe.exe"
  PREFIX sh "${tools}/with-xvfb.sh" WINE_SESSION x11
  STATUS 0 STDOUT_MATCH "${real_config}")
set_property(TEST real-egl.mesa-windows-no-display real-egl.mesa-windows-x11
  APPEND PROPERTY FIXTURES_REQUIRED mesa-windows)
