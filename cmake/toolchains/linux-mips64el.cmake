# Cross build for 64-bit little-endian MIPS Linux (the n64 ABI) with Debian's
# cross compiler (g++-mips64el-linux-gnuabi64), against the multiarch :mips64el
# libraries (libegl-dev:mips64el), which Debian carries up to Debian 12. Tests
# run the result under qemu's user-mode emulator (Debian: qemu-user), named
# here because a machine may have no binfmt entry for it; -L / lets it find
# the :mips64el loader and libraries where multiarch installed them.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(CMAKE_CXX_COMPILER mips64el-linux-gnuabi64-g++)
set(CMAKE_LIBRARY_ARCHITECTURE mips64el-linux-gnuabi64)

find_program(QEMU_MIPS64EL qemu-mips64el DOC "qemu's 64-bit little-endian MIPS user-mode emulator, from Debian's qemu-user")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU_MIPS64EL};-L;/")
