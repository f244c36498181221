# Cross build for 32-bit little-endian MIPS Linux with Debian's cross compiler
# (g++-mipsel-linux-gnu), against the multiarch :mipsel libraries
# (libegl-dev:mipsel), which Debian carries up to Debian 12. Tests run the
# result under qemu's user-mode emulator (Debian: qemu-user), named here
# because a machine may have no binfmt entry for it; -L / lets it find the
# :mipsel loader and libraries where multiarch installed them.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE mipsel-linux-gnu)

find_program(QEMU_MIPSEL qemu-mipsel DOC "qemu's 32-bit little-endian MIPS user-mode emulator, from Debian's qemu-user")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU_MIPSEL};-L;/")
