# Cross build for 64-bit RISC-V Linux with Debian's cross compiler
# (g++-riscv64-linux-gnu), against the multiarch :riscv64 libraries
# (libegl-dev:riscv64), which Debian carries from Debian 13 on. Tests run the
# result under qemu's user-mode emulator (Debian: qemu-user), named here
# because a machine may have no binfmt entry for it; -L / lets it find the
# :riscv64 loader and libraries where multiarch installed them.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CMAKE_CXX_COMPILER riscv64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE riscv64-linux-gnu)

find_program(QEMU_RISCV64 qemu-riscv64 DOC "qemu's 64-bit RISC-V user-mode emulator, from Debian's qemu-user")
set(CMAKE_CROSSCOMPILING_EMULATOR "${QEMU_RISCV64};-L;/")
