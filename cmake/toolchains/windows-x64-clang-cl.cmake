# Cross build for 64-bit Windows in the MSVC dialect, on Debian: clang-cl,
# lld-link, llvm-rc and llvm-dlltool (Debian: clang-tools, lld, llvm) for
# x86_64-pc-windows-msvc, against Wine's substitute for the Windows SDK
# (Debian: libwine-dev): its C runtime and Windows headers, and its PE import
# libraries. The .exe imports ucrtbase.dll, the C runtime of MSVC builds. Tests
# run it under Wine (Debian: wine64).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

# clang-cl: the unsuffixed name, else the newest clang-cl-NN (Debian has only
# those: clang-tools-19 gives clang-cl-19 and /usr/lib/llvm-19/bin/clang-cl).
# The other tools come from that same LLVM, beside the clang it runs: another
# LLVM's linker may not read its objects. CMake's own checks re-read this file
# with a cache of their own; CLANG_CL goes along, so that they use the same one
# even when it was given on the command line.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CLANG_CL)
find_program(CLANG_CL NAMES clang-cl DOC "clang-cl, from Debian's clang-tools")
if(NOT CLANG_CL)
  # In PATH's order (one glob sorts what it finds), then where Debian keeps them.
  string(REPLACE ":" ";" path "$ENV{PATH}")
  set(candidates "")
  foreach(pattern IN LISTS path ITEMS /usr/lib/llvm-*/bin)
    file(GLOB found "${pattern}/clang-cl*")
    list(APPEND candidates ${found})
  endforeach()
  set(newest "")
  foreach(candidate IN LISTS candidates)
    if(candidate MATCHES "(/clang-cl-|/llvm-)([0-9][0-9.]*)(/bin/clang-cl)?$" AND EXISTS "${candidate}"
        AND NOT IS_DIRECTORY "${candidate}" AND CMAKE_MATCH_2 VERSION_GREATER newest)
      set(newest "${CMAKE_MATCH_2}")
      set(CLANG_CL "${candidate}" CACHE FILEPATH "clang-cl, from Debian's clang-tools" FORCE)
    endif()
  endforeach()
endif()
if(NOT CLANG_CL)
  message(FATAL_ERROR "clang-cl not found: install Debian's clang-tools, lld and llvm")
endif()
file(REAL_PATH "${CLANG_CL}" clang)
get_filename_component(llvm "${clang}" DIRECTORY)
set(beside PATHS "${llvm}" NO_DEFAULT_PATH)
find_program(LLD_LINK lld-link ${beside} REQUIRED DOC "lld-link, from Debian's lld")
find_program(CMAKE_RC_COMPILER llvm-rc ${beside} REQUIRED)
find_program(CMAKE_AR llvm-lib ${beside} REQUIRED)
find_program(CMAKE_MT llvm-mt ${beside})
# llvm-lib 14 cannot make an import library from a .def; llvm-dlltool can.
find_program(CMAKE_DLLTOOL llvm-dlltool ${beside} REQUIRED)
set(CMAKE_CXX_COMPILER "${CLANG_CL}")
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_LINKER "${LLD_LINK}")

set(wine_include /usr/include/wine/wine)
set(wine_lib /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
if(NOT EXISTS "${wine_include}/windows/windows.h" OR NOT EXISTS "${wine_lib}/libucrtbase.a")
  message(FATAL_ERROR "Wine's Windows headers and libraries not found: install Debian's libwine-dev")
endif()

# Wine's headers as the system's. winnt.h defines _InterlockedCompareExchange128,
# a builtin of clang-cl, so that one goes by another name. Nothing in Wine's
# libraries defines __security_cookie, so no /GS here; a real MSVC build keeps it.
string(CONCAT CMAKE_CXX_FLAGS_INIT
  "/imsvc ${wine_include}/msvcrt /imsvc ${wine_include}/windows -D_UCRT "
  "-D_InterlockedCompareExchange128=wine_InterlockedCompareExchange128 /GS-")
set(CMAKE_RC_FLAGS_INIT "-DWIN32 -I ${wine_include}/windows")

# Wine's import libraries in place of the SDK's, named in the link flags so that
# CMake's own checks link with them too; no manifest (CMake would run mt on
# it) and no link time in the header. libucrtbase.a holds mainCRTStartup, which
# runs no C++ static constructors (the probe has none); a DLL starts at Wine's
# DllMainCRTStartup.
set(link "/nodefaultlib /libpath:${wine_lib} libucrtbase.a libkernel32.a /manifest:no /Brepro")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link} libwinecrt0.a /entry:DllMainCRTStartup")
# And none of the SDK's, which CMake would add by default.
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "Libraries every C++ target links")

# Windows programs run under Wine.
find_program(WINE64 NAMES wine64 wine PATHS /usr/lib/wine DOC "Wine, from Debian's wine64")
set(CMAKE_CROSSCOMPILING_EMULATOR "${WINE64}")

set(CMAKE_FIND_ROOT_PATH "${wine_include}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
