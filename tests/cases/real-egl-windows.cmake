# Real EGLs for Windows (label real-egl: the runs of eglprobe.exe; label
# windows-egl: making them, copying them beside it and checking Mesa's
# imports), in the Windows cross builds of either dialect. eglprobe.exe runs under Wine from a folder that holds it and one
# implementation's DLLs, not the stand-in, and each must answer with its own
# version (the stand-in says 1.5):
# - Mesa's libEGL.dll over softpipe, built from Debian's mesa source by
#   scripts/build-mesa-windows.sh: with no display and with a real X server;
#   and its DLLs import nothing but each other and stock Windows DLLs.
# - ANGLE's libEGL.dll over Direct3D 11, the EGL most Windows machines have,
#   fetched by scripts/fetch-angle-windows.sh: with a real X server (Wine's
#   Direct3D draws through it), and with no display, where it cannot start.
# Each is made once and reused, in EGLPROBE_WINDOWS_EGL_DIR, which every Windows
# build shares (build/ beside the sources, where build/<preset> are); neither
# joins the default build. The X-server rows each start
# a Wine session of their own under Xvfb.

if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
  return()
endif()

set(EGLPROBE_WINDOWS_EGL_DIR "${PROJECT_SOURCE_DIR}/build" CACHE PATH
  "Folder where the Windows tests keep the real EGLs they build or fetch, for every build to reuse")

# The start of a sh -c script whose $1 is a folder: puts the DLLs in it after
# the other arguments, in "$@". Whatever a script left in its bin/ is what goes
# beside eglprobe.exe; none at all is an error, not a glob passed on as it
# stands. Lines, not semicolons, which would split the test's command.
set(with_bin_dlls [=[bin=$1 && shift
for dll in "$bin"/*.dll
do
  if [ ! -f "$dll" ]
  then
    echo "no DLLs in $bin" >&2
    exit 1
  fi
  set -- "$@" "$dll"
done
]=])

# Registers the test that makes (<verb>: builds or fetches) an implementation's
# DLLs in <name>/bin of EGLPROBE_WINDOWS_EGL_DIR with <script> (fixture
# <name>-made), and the one that copies them, whichever they are, beside the
# very eglprobe.exe the other tests run, into a folder of its own (fixture
# <name>), where Windows finds them first. Sets <name>_bin to that bin/ and
# <name>_probe to that copy of eglprobe.exe.
function(windows_egl name verb script)
  set(dir "${EGLPROBE_WINDOWS_EGL_DIR}/${name}")
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/with-${name}")
  add_labelled_test(windows-egl.${name}-${verb}
    COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/${script}" "${dir}")
  # Minutes on two cores, the first time.
  set_tests_properties(windows-egl.${name}-${verb} PROPERTIES TIMEOUT 3600 FIXTURES_SETUP ${name}-made)
  add_labelled_test(windows-egl.${name}-folder
    COMMAND sh -c "${with_bin_dlls}rm -rf \"$0\" && mkdir -p \"$0\" && cp \"$@\" \"$0\"/"
            "${folder}" "${dir}/bin" "$<TARGET_FILE:eglprobe>")
  set_tests_properties(windows-egl.${name}-folder PROPERTIES
    FIXTURES_REQUIRED ${name}-made FIXTURES_SETUP ${name})
  set(${name}_bin "${dir}/bin" PARENT_SCOPE)
  set(${name}_probe "${folder}/eglprobe.exe" PARENT_SCOPE)
endfunction()

# What either answers once it works: its version, 1.4, and a configuration.
set(config_1_4 "^EGL: 1\\.4\n${config_line}$")

windows_egl(mesa-windows build build-mesa-windows.sh)
add_labelled_test(windows-egl.mesa-windows-imports
  COMMAND sh -c "${with_bin_dlls}exec sh \"$0\" dll-imports \"$@\""
          "${checks}/check-pe.sh" "${mesa-windows_bin}" --objdump "${OBJDUMP}")
set_tests_properties(windows-egl.mesa-windows-imports PROPERTIES FIXTURES_REQUIRED mesa-windows-made)
# The table's shared Wine session, with no display.
add_probe_test(real-egl.mesa-windows-no-display PROBE "${mesa-windows_probe}"
  STATUS 0 STDOUT_MATCH "${config_1_4}")
add_probe_test(real-egl.mesa-windows-x11 PROBE "${mesa-windows_probe}" PREFIX ${with_xvfb} WINE_SESSION mesa-windows-x11
  STATUS 0 STDOUT_MATCH "${config_1_4}")
set_property(TEST real-egl.mesa-windows-no-display real-egl.mesa-windows-x11
  APPEND PROPERTY FIXTURES_REQUIRED mesa-windows)

windows_egl(angle-windows fetch fetch-angle-windows.sh)
add_probe_test(real-egl.angle-windows-x11 PROBE "${angle-windows_probe}" PREFIX ${with_xvfb} WINE_SESSION angle-windows-x11
  STATUS 0 STDOUT_MATCH "${config_1_4}")
add_probe_test(real-egl.angle-windows-no-display PROBE "${angle-windows_probe}"
  STATUS 1 STDERR "failed to initialize EGL\n")
set_property(TEST real-egl.angle-windows-x11 real-egl.angle-windows-no-display
  APPEND PROPERTY FIXTURES_REQUIRED angle-windows)
