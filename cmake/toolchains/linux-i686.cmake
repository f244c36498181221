# Cross build for 32-bit x86 Linux with Debian's cross compiler
# (g++-i686-linux-gnu), against the multiarch :i386 libraries (libegl-dev:i386).
# An x86_64 machine runs the result natively, so tests need no emulator.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
# Where Debian's multiarch puts the :i386 libraries.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
