# What every concern file of the suite uses, set here once and first: the facts
# about this build, the stand-in libEGL, the shared Wine session of the Windows
# builds, and the helpers that register tests. Only the facts listed in
# block(PROPAGATE) below leave this file (tests/README.md lists them too), and
# each concern file is included in a block of its own, so none sees another's
# variables and they can be included in any order.

include(write-if-changed)

# --- helpers ---------------------------------------------------------------------

# find_tool(<VAR> <doc> <name>...): VAR is the first of the names found, or the
# first name itself, so that a test that runs it fails saying what is missing.
function(find_tool var doc)
  find_program(${var} NAMES ${ARGN} DOC "${doc}")
  if(NOT ${var})
    list(GET ARGN 0 first)
    set(${var} "${first}" PARENT_SCOPE)
  endif()
endfunction()

# --- registering tests -----------------------------------------------------------

# Every test's name begins with its label: "binary.install" is labelled binary.
#   add_labelled_test(<label>.<name> <add_test COMMAND arguments...>)
function(add_labelled_test name)
  string(REGEX REPLACE "\\..*" "" label "${name}")
  add_test(NAME ${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS ${label})
endfunction()

# Rows pass add_probe_test STDOUT "" and STDERR "", which it reads as
# "${opt_STDOUT}": empty either way, so CMake 3.31's choice (CMP0174) between
# unset and empty changes nothing.
if(POLICY CMP0174)
  cmake_policy(SET CMP0174 NEW)
endif()

# add_probe_test's helpers. _eglprobe_expect(<list> <setting> <newline> <text>)
# appends -D<setting>=<text> to <list>, escaped for probe-test.cmake, each
# newline as <newline> (\n or \r\n). _eglprobe_env(<list> <VAR=op:value>)
# puts an ENVIRONMENT_MODIFICATION entry in <list> in place of any earlier one
# for VAR.
function(_eglprobe_expect list setting newline text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  string(REPLACE ";" "\\x3b" text "${text}")
  string(REPLACE "\n" "${newline}" text "${text}")
  list(APPEND ${list} "-D${setting}=${text}")
  set(${list} "${${list}}" PARENT_SCOPE)
endfunction()

# _eglprobe_command(<var> <word>...): the words as one sh command line, each
# word with more than the characters of paths, options and generator
# expressions in double quotes (cmake -D would strip single ones).
function(_eglprobe_command var)
  set(line "")
  foreach(word IN LISTS ARGN)
    if(word MATCHES "[\"\\`]")
      message(FATAL_ERROR "add_probe_test: a command word with a quote, backslash or backtick: ${word}")
    endif()
    if(NOT word MATCHES "^[-A-Za-z0-9_/.,:=+@%$<>]+$")
      set(word "\"${word}\"")
    endif()
    string(APPEND line " ${word}")
  endforeach()
  string(STRIP "${line}" line)
  set(${var} "${line}" PARENT_SCOPE)
endfunction()
function(_eglprobe_env list entry)
  string(REGEX MATCH "^[^=]*" var "${entry}")
  list(FILTER ${list} EXCLUDE REGEX "^${var}=")
  list(APPEND ${list} "${entry}")
  set(${list} "${${list}}" PARENT_SCOPE)
endfunction()

# Registers one run of eglprobe, which tools/probe-test.cmake runs and checks
# byte for byte: exit status, standard output, standard error and, against the
# stand-in, its call record. The test's own command line holds all of it: the
# expectations, escaped (\n, \r, \\), and the command that runs (wrappers,
# emulator, probe, arguments) as one sh command line, so that ctest -V shows
# both. (Words after cmake -P's "--" would not do: cmake still takes qemu's -L
# for its own.) In the
# texts given here, \n stands for the platform's newline. A run against the
# stand-in is labelled standin, any other real-egl: it must not reach the
# stand-in, gets no record file to write, and fails if a record appears.
#   add_probe_test(<label>.<name>
#     [STANDIN <calls>]     run against the stand-in libEGL and expect its record
#                           of the first 1, 2 or 3 of the probe's calls
#     [ENV <VAR=VALUE>...]  set for the run (the stand-in's STANDIN_* settings too)
#     [UNSET <VAR>...]      removed from the environment of the run, unless ENV
#                           sets them
#     [ARGS <argument>...]  the probe's command line
#     [PREFIX <command>...] runs the probe under that command
#     [WINE_SESSION <name>] (Windows) in a Wine session and prefix of its own,
#                           started inside PREFIX, instead of the shared one
#     [PROBE <path>]        runs that eglprobe instead of the one just built
#     STATUS <status>
#     [STDOUT <text> | STDOUT_MATCH <regex> | STDOUT_TO <file>]  [empty]
#     [STDERR <text> | STDERR_MATCH <regex>])                   [empty]
# It reads nothing of its caller's: only its arguments, CMake's variables and
# the _eglprobe_ constants below.
function(add_probe_test name)
  set(one_value STANDIN WINE_SESSION PROBE STATUS STDOUT STDOUT_MATCH STDOUT_TO STDERR STDERR_MATCH)
  cmake_parse_arguments(PARSE_ARGV 1 opt "" "${one_value}" "ENV;UNSET;ARGS;PREFIX")
  if(opt_UNPARSED_ARGUMENTS OR NOT DEFINED opt_STATUS)
    message(FATAL_ERROR "add_probe_test(${name}): needs STATUS; not understood: ${opt_UNPARSED_ARGUMENTS}")
  endif()
  set(probe "$<TARGET_FILE:eglprobe>")
  if(opt_PROBE)
    set(probe "${opt_PROBE}")
  endif()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/probe/${name}")
  set(tools "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tools")
  # The platform's newline, escaped.
  set(newline "\\n")
  if(WIN32)
    set(newline "\\r\\n")
  endif()

  # What the run must write, each an escaped -D setting of the runner.
  set(expected "")
  if(DEFINED opt_STDOUT_MATCH)
    _eglprobe_expect(expected STDOUT_MATCH "${newline}" "${opt_STDOUT_MATCH}")
  elseif(DEFINED opt_STDOUT_TO)
    list(APPEND expected "-DSTDOUT_TO=${opt_STDOUT_TO}")
  else()
    _eglprobe_expect(expected STDOUT "${newline}" "${opt_STDOUT}")
  endif()
  if(DEFINED opt_STDERR_MATCH)
    _eglprobe_expect(expected STDERR_MATCH "${newline}" "${opt_STDERR_MATCH}")
  else()
    _eglprobe_expect(expected STDERR "${newline}" "${opt_STDERR}")
  endif()

  # The environment, as CTest sets it, one entry a variable, the last word
  # winning: Wine's defaults, the run's own settings, then how the probe
  # reaches the stand-in, or that it must not.
  set(environment "")
  set(prefix ${opt_PREFIX})
  set(fixtures "")
  if(WIN32)
    foreach(entry IN LISTS _eglprobe_wine_environment)
      _eglprobe_env(environment "${entry}")
    endforeach()
    if(opt_WINE_SESSION)
      _eglprobe_env(environment "WINEPREFIX=set:${CMAKE_CURRENT_BINARY_DIR}/wine-prefix-${opt_WINE_SESSION}")
      list(APPEND prefix sh "${tools}/wine-session.sh" run ${_eglprobe_wine_tools} --)
    else()
      _eglprobe_env(environment "WINEPREFIX=set:${CMAKE_CURRENT_BINARY_DIR}/wine-prefix")
      set(fixtures wine)
    endif()
  endif()
  foreach(var IN LISTS opt_UNSET)
    _eglprobe_env(environment "${var}=unset:")
  endforeach()
  foreach(assignment IN LISTS opt_ENV)
    if(NOT assignment MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
      message(FATAL_ERROR "add_probe_test(${name}): ENV takes VAR=VALUE, not '${assignment}'")
    endif()
    _eglprobe_env(environment "${CMAKE_MATCH_1}=set:${CMAKE_MATCH_2}")
  endforeach()
  if(DEFINED opt_STANDIN)
    set(label standin)
    standin_run(run ${opt_STANDIN} ${opt_ENV})
    foreach(entry IN LISTS run_environment)
      _eglprobe_env(environment "${entry}")
    endforeach()
    # The stand-in writes its record in binary mode.
    _eglprobe_expect(expected RECORD "\\n" "${run_record}")
    if(run_held)
      list(APPEND expected "-DHELD=${run_held}")
    endif()
  else()
    set(label real-egl)
    _eglprobe_env(environment "STANDIN_RECORD=unset:")
  endif()
  # A real Mesa keeps its shader cache in the test's folder, not the home folder.
  _eglprobe_env(environment "MESA_SHADER_CACHE_DIR=set:${dir}/mesa-shader-cache")

  _eglprobe_command(command ${prefix} ${CMAKE_CROSSCOMPILING_EMULATOR} "${probe}" ${opt_ARGS})
  add_labelled_test(${name}
    COMMAND "${CMAKE_COMMAND}" "-DDIR=${dir}" "-DSTATUS=${opt_STATUS}" ${expected}
            "-DCOMMAND=${command}" -P "${tools}/probe-test.cmake")
  # A run that hangs fails in two minutes, not in CTest's 25.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${environment}" TIMEOUT 120)
  set_property(TEST ${name} APPEND PROPERTY LABELS ${label})
  if(fixtures)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
  endif()
endfunction()

# --- facts about the build -------------------------------------------------------

block(PROPAGATE tools config_line real_config release_build hardened fortified
  installed_files compile_commands egl_def_file deb_arch man_page configure_like_this
  OBJDUMP WINDRES READELF egl_session_unset with_xvfb with_weston with_closed
  _eglprobe_wine_tools _eglprobe_wine_environment)

set(tools "${CMAKE_CURRENT_SOURCE_DIR}/tools")
set(compile_commands "${PROJECT_BINARY_DIR}/compile_commands.json")
# The calls the probe may import from EGL, and the manual page as built.
set(egl_def_file "${EGL_DEF_FILE}")
set(man_page "${PROJECT_BINARY_DIR}/doc/eglprobe.1")

# What a real EGL with a matching configuration answers, as a pattern (with \n
# for the platform's newline): config_line the line, real_config the whole.
string(REPEAT "[0-9a-f]" 16 hex_digits)
set(config_line "config:${hex_digits} num_config:1\n")
set(real_config "^EGL: [0-9]+\\.[0-9]+\n${config_line}$")

# Only release builds are packaged and checked for fortification; hardened ones
# are also checked for the hardening flags.
set(release_build FALSE)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT EGLPROBE_SANITIZE)
  set(release_build TRUE)
endif()
set(hardened FALSE)
if(release_build AND EGLPROBE_HARDEN AND NOT WIN32)
  set(hardened TRUE)
endif()

# The checked call that fortification leaves in the probe: GCC turns printf into
# glibc's __printf_chk. Clang cannot (glibc fortifies printf only for GCC), and
# nothing else in the probe is fortifiable.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(fortified __printf_chk)
else()
  set(fortified none)
endif()

# Debian's name for the target's architecture (amd64, i386, arm64, armhf), on
# Linux: what its package is named and labelled with (cmake/debian-arch.cmake).
set(deb_arch "${EGLPROBE_DEB_ARCH}")

# How to configure these sources again as this build is, elsewhere: generator,
# compiler or toolchain, and staged headers.
set(configure_like_this -G "${CMAKE_GENERATOR}")
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND configure_like_this "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}")
else()
  list(APPEND configure_like_this "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}")
endif()
if(EGL_HEADER_SOURCE)
  list(APPEND configure_like_this "-DEGL_HEADER_SOURCE=${EGL_HEADER_SOURCE}")
endif()

# What `cmake --install` puts below its prefix, and so what a package holds; the
# tools take it as one argument, comma-separated (a ;-list would not stay one).
if(WIN32)
  set(installed_files eglprobe.exe README.txt LICENSE.txt CHANGELOG.txt)
else()
  set(installed_files bin/eglprobe "${CMAKE_INSTALL_MANDIR}/man1/eglprobe.1")
  foreach(doc README.md copyright changelog)
    list(APPEND installed_files "${CMAKE_INSTALL_DOCDIR}/${doc}")
  endforeach()
endif()
list(JOIN installed_files "," installed_files)

# The binary tools that read the target's executables back: for Windows builds
# of either dialect GNU's, whose objdump prints PE import tables and whose windres
# decompiles resources.
if(WIN32)
  find_tool(OBJDUMP "objdump for PE, from Debian's binutils-mingw-w64-x86-64" x86_64-w64-mingw32-objdump)
  find_tool(WINDRES "windres, from Debian's binutils-mingw-w64-x86-64" x86_64-w64-mingw32-windres)
else()
  find_tool(READELF "readelf, from Debian's binutils package" readelf)
endif()

# For runs against the machine's real EGL (Linux): whatever the caller's session
# points EGL at must not decide their outcomes (add_probe_test's UNSET), and the
# wrappers that give a run an X server or a Wayland compositor of its own.
set(egl_session_unset UNSET DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR EGL_PLATFORM LD_LIBRARY_PATH
  __EGL_VENDOR_LIBRARY_FILENAMES __EGL_VENDOR_LIBRARY_DIRS)
set(with_xvfb sh "${tools}/with-xvfb.sh")
set(with_weston sh "${tools}/with-weston.sh")
# And the one that closes the run's standard streams (stdout or stdout+stderr).
set(with_closed sh "${tools}/with-closed.sh")

# --- the stand-in libEGL ---------------------------------------------------------

include("${CMAKE_CURRENT_SOURCE_DIR}/standin/standin.cmake")

# --- Wine (Windows builds) -------------------------------------------------------

# One prefix in the build tree and one Wine server for the whole run (fixture
# wine), no dialogs for Mono or Gecko, no menu entries in the home folder, no
# display, and none of Wine's own messages in the probe's standard error
# (_eglprobe_wine_environment, without the prefix, which add_probe_test adds).
# Without a shared server, every run of the probe would start and stop Wine
# afresh, and the table would take minutes.
if(WIN32)
  # WINE64 is the toolchain's, and the emulator.
  get_filename_component(wine_dir "${WINE64}" DIRECTORY)
  find_program(WINESERVER wineserver HINTS "${wine_dir}" PATHS /usr/lib/wine
    DOC "Wine's server, from Debian's wine64 package")
  set(_eglprobe_wine_tools --wine "${WINE64}" --wineserver "${WINESERVER}")
  set(_eglprobe_wine_environment
    "WINEDEBUG=set:-all"
    "WINEDLLOVERRIDES=set:mscoree,mshtml,winemenubuilder.exe="
    "DISPLAY=unset:"
    "WAYLAND_DISPLAY=unset:"
    # Wine 10 looks for a Wayland compositor too: an empty runtime folder of
    # the build's own holds none, where no folder at all has libwayland say so
    # on standard error, and the user's own may hold theirs.
    "XDG_RUNTIME_DIR=set:${CMAKE_CURRENT_BINARY_DIR}/wine-runtime")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/wine-runtime")
  file(CHMOD "${CMAKE_CURRENT_BINARY_DIR}/wine-runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  # Debian's Wine keeps its server's socket folder in TMPDIR, where the run
  # points that (scripts/test.sh); but Debian 13's Wine 10 server aborts, "free():
  # invalid pointer", whenever TMPDIR is set at all, and so gets /tmp.
  execute_process(COMMAND "${WINE64}" --version OUTPUT_VARIABLE wine_version ERROR_QUIET)
  if(wine_version MATCHES "^wine-([0-9]+)" AND CMAKE_MATCH_1 GREATER_EQUAL 10)
    list(APPEND _eglprobe_wine_environment "TMPDIR=unset:")
  endif()
  foreach(action start stop)
    add_labelled_test(wine.${action} COMMAND sh "${tools}/wine-session.sh" ${action} ${_eglprobe_wine_tools})
    set_tests_properties(wine.${action} PROPERTIES ENVIRONMENT_MODIFICATION
      "${_eglprobe_wine_environment};WINEPREFIX=set:${CMAKE_CURRENT_BINARY_DIR}/wine-prefix")
  endforeach()
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
endif()

endblock()
