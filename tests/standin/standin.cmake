# The stand-in libEGL: its target, its settings, and what a run against it must
# leave. README.md beside this file says what it is for.
#
# Its settings, each an environment variable of the run; an unset one takes its
# default [in brackets]:
#   STANDIN_RECORD      file every call is appended to, with its arguments; without
#                       it the stand-in refuses to answer               [required]
#   STANDIN_DISPLAY     handle eglGetDisplay returns; 0 is EGL_NO_DISPLAY      [0x1]
#   STANDIN_INITIALIZE  what eglInitialize returns                               [1]
#   STANDIN_VERSION     MAJOR.MINOR that eglInitialize writes                  [1.5]
#   STANDIN_CHOOSE      what eglChooseConfig returns                             [1]
#   STANDIN_CONFIG      handle eglChooseConfig writes into configs[0]          [0x2]
#   STANDIN_NUM_CONFIG  count eglChooseConfig writes into *num_config            [1]
#   STANDIN_HOLD        file eglInitialize opens and keeps open, as a library
#                       keeps its display connection; it takes the lowest free
#                       descriptor, so it catches output sent to a closed one,
#                       and must stay empty                                [unset]
#   STANDIN_STDOUT      "unbuffered": eglGetDisplay, called before any output,
#                       makes the caller's stdout unbuffered               [unset]
# Handles and results are numbers in C notation (0x for hex); counts and versions
# are signed 32-bit decimals. "none" for VERSION, CONFIG or NUM_CONFIG writes
# nothing there. Anything else makes the stand-in abort.
#
# Defines the target standin, and for add_probe_test standin_run().

# Built as libEGL.so.1 or libEGL.dll, it takes the real library's place: only the
# headers are used, it wraps nothing.
add_library(standin SHARED "${CMAKE_CURRENT_LIST_DIR}/standin.cpp")
eglprobe_target_defaults(standin)
target_include_directories(standin PRIVATE
  $<TARGET_PROPERTY:EGL::EGL,INTERFACE_INCLUDE_DIRECTORIES>)
# Plain definitions, without the headers' dllimport; and plain getenv and fopen.
target_compile_definitions(standin PRIVATE KHRONOS_STATIC
  $<$<CXX_COMPILER_ID:MSVC>:_CRT_SECURE_NO_WARNINGS>)
set_target_properties(standin PROPERTIES
  OUTPUT_NAME EGL
  PREFIX lib
  LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/standin")
if(WIN32)
  # Exports exactly what the real libEGL.dll is imported for, and sits beside
  # eglprobe.exe, where Windows looks first.
  target_sources(standin PRIVATE "${egl_def_file}")
  set_target_properties(standin PROPERTIES RUNTIME_OUTPUT_DIRECTORY "$<TARGET_FILE_DIR:eglprobe>")
else()
  set_target_properties(standin PROPERTIES SOVERSION 1)
endif()

# standin_run(<prefix> <calls> <VAR=VALUE>...): what a run against the stand-in,
# with the settings given, needs and must leave. Sets in the caller
#   <prefix>_environment  ENVIRONMENT_MODIFICATION entries that make the probe
#                         load the stand-in and give it a record file
#   <prefix>_record       the record that the probe's first <calls> (1, 2 or 3)
#                         calls leave
#   <prefix>_held         the file STANDIN_HOLD names, or ""
function(standin_run prefix calls)
  set(display 0x1)
  set(held "")
  foreach(setting IN LISTS ARGN)
    if(setting MATCHES "^STANDIN_DISPLAY=(.*)$")
      set(display "${CMAKE_MATCH_1}")
    elseif(setting MATCHES "^STANDIN_HOLD=(.*)$")
      set(held "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # The calls a correct run makes, as the stand-in records them. The display is
  # the handle the stand-in handed out, so the record shows that the probe
  # passes it on unchanged.
  set(attrs "{0x3024, 8, 0x3023, 8, 0x3022, 8, 0x3033, 1, 0x3040, 4, 0x3025, 8, 0x3038}")
  set(record "eglGetDisplay(0x0)\n"
    "eglInitialize(${display}, ptr, ptr)\n"
    "eglChooseConfig(${display}, ${attrs}, ptr, 1, ptr)\n")
  list(SUBLIST record 0 ${calls} record)
  string(CONCAT record ${record})

  # The record's path is relative to the folder the probe runs in, so that it
  # works for a Windows program under Wine too.
  set(environment "STANDIN_RECORD=set:record")
  if(NOT WIN32)
    # The dynamic loader finds it first.
    list(APPEND environment "LD_LIBRARY_PATH=set:$<TARGET_FILE_DIR:standin>")
  endif()
  set(${prefix}_environment "${environment}" PARENT_SCOPE)
  set(${prefix}_record "${record}" PARENT_SCOPE)
  set(${prefix}_held "${held}" PARENT_SCOPE)
endfunction()
