# Cross build for 64-bit little-endian POWER Linux with Debian's cross compiler
# (g++-powerpc64le-linux-gnu), against the multiarch :ppc64el libraries
# (libegl-dev:ppc64el). Tests run the result under qemu's user-mode emulator
# (Debian: qemu-user), named here because a machine may have no binfmt entry
# for it; -L / lets it find the :ppc64el loader and libraries where multiarch
# installed them (-L /usr/powerpc64le-linux-gnu would mix the cross
# compiler's libc with them).

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CMAKE_CXX_COMPILER powerpc64le-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE powerpc64le-linux-gnu)

find_program(QEMU_PPC64LE qemu-ppc64le DOC "qemu's 64-bit little-endian POWER user-mode emulator, from Debian's qemu-user")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU_PPC64LE};-L;/")
