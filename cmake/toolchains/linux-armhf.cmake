# Cross build for 32-bit ARM Linux (ARMv7, hard float) with Debian's cross
# compiler (g++-arm-linux-gnueabihf), against the multiarch :armhf libraries
# (libegl-dev:armhf). Tests run the result under qemu's user-mode emulator
# (Debian: qemu-user), named here because a machine may have no binfmt entry
# for it; -L / lets it find the :armhf loader and libraries where multiarch
# installed them.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

find_program(QEMU_ARM qemu-arm DOC "qemu's 32-bit ARM user-mode emulator, from Debian's qemu-user")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU_ARM};-L;/")
