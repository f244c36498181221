# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu), against the multiarch :arm64 libraries
# (libegl-dev:arm64). Tests run the result under qemu's user-mode emulator
# (Debian: qemu-user), named here because a machine may have no binfmt entry
# for it; -L / lets it find the :arm64 loader and libraries where multiarch
# installed them.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

find_program(QEMU_AARCH64 qemu-aarch64 DOC "qemu's aarch64 user-mode emulator, from Debian's qemu-user")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU_AARCH64};-L;/")
