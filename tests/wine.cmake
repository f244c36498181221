# Starts or stops the one Wine server that a test run shares, making the Wine
# prefix first where there is none. Without a shared server, every run of the
# probe would start and stop Wine afresh, and the table would take minutes.
#   cmake -DACTION=start|stop -DWINE=<wine64> -DWINESERVER=<wineserver> -P wine.cmake
# WINEPREFIX comes from the environment.

foreach(tool WINE WINESERVER)
  if(NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "${tool} not found ('${${tool}}'): install Debian's wine64")
  endif()
endforeach()

if(ACTION STREQUAL "stop")
  execute_process(COMMAND "${WINESERVER}" -k)
  return()
endif()

file(MAKE_DIRECTORY "$ENV{WINEPREFIX}")
# Kept alive between the runs, and gone two minutes after the last one should the
# stop never come. Its own output would keep CTest waiting, so it gets none.
execute_process(COMMAND "${WINESERVER}" -p120
  INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)

# Wine's services outlive the command that starts them and keep its output
# open, so that output goes to a file: a pipe would stay open as long as they do.
set(log "$ENV{WINEPREFIX}/start.log")
function(run_wine expected)
  execute_process(COMMAND "${WINE}" ${ARGN}
    INPUT_FILE /dev/null OUTPUT_FILE "${log}" ERROR_FILE "${log}" RESULT_VARIABLE result)
  if(NOT result EQUAL expected)
    file(READ "${log}" out)
    message(FATAL_ERROR "'wine ${ARGN}' gave ${result}, not ${expected}:\n${out}")
  endif()
endfunction()

if(NOT EXISTS "$ENV{WINEPREFIX}/system.reg")
  run_wine(0 wineboot --init)
endif()
# A Wine that cannot start a Windows program fails here, once, and clearly.
run_wine(7 cmd /c exit 7)
