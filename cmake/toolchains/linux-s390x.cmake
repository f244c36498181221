# Cross build for 64-bit IBM Z Linux (big-endian) with Debian's cross compiler
# (g++-s390x-linux-gnu), against the multiarch :s390x libraries
# (libegl-dev:s390x). Tests run the result under qemu's user-mode emulator
# (Debian: qemu-user), named here because a machine may have no binfmt entry
# for it; -L / lets it find the :s390x loader and libraries where multiarch
# installed them.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)

find_program(QEMU_S390X qemu-s390x DOC "qemu's 64-bit IBM Z user-mode emulator, from Debian's qemu-user")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU_S390X};-L;/")
