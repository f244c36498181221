# Cross build for 32-bit ARM Linux with soft float (armel: ARMv5TE and later,
# the older boards and NAS boxes) with Debian's cross compiler
# (g++-arm-linux-gnueabi), against the multiarch :armel libraries
# (libegl-dev:armel). Tests run the result under qemu's user-mode emulator
# (Debian: qemu-user), named here because a machine may have no binfmt entry
# for it; -L / lets it find the :armel loader and libraries where multiarch
# installed them.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

find_program(QEMU_ARM qemu-arm DOC "qemu's 32-bit ARM user-mode emulator, from Debian's qemu-user")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU_ARM};-L;/")
