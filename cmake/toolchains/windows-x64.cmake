# Cross build for 64-bit Windows with the GNU MinGW-w64 toolchain
# (Debian: g++-mingw-w64-x86-64). Tests run the .exe under Wine (Debian: wine64).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${triple}-g++)
set(CMAKE_RC_COMPILER ${triple}-windres)
find_program(CMAKE_DLLTOOL ${triple}-dlltool)

# Libraries and headers come from the MinGW-w64 tree alone, never from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(WINE64 NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine
  DOC "Wine's 64-bit loader, which runs the tests")
set(CMAKE_CROSSCOMPILING_EMULATOR "${WINE64}")
