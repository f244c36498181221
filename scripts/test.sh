#!/bin/sh
# Builds eglprobe and runs every test, each build in its own folder under build/.
# Install what they need first: scripts/install-deps.sh
set -eu
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}"

# Linux release build with warnings as errors: the table against the stand-in, the
# real EGL, linkage and hardening, the .deb, the manual page and the linters.
cmake --workflow --preset ci

# The same native suite on Debian 13, with its own compiler, CMake, linters and
# Mesa, in a root file system made once under build/; and there the .deb that
# the ci build just made, installed with apt-get, run, and removed.
scripts/test-debian13.sh

# 32-bit x86, 64-bit ARM and 32-bit ARM Linux (the ARM ones under qemu), each
# against its own Mesa: the table, the real EGL, linkage and hardening, the
# i386, arm64 and armhf .deb.
cmake --workflow --preset ci-linux-i686
cmake --workflow --preset ci-linux-aarch64
cmake --workflow --preset ci-linux-armhf

# The 64-bit Windows cross builds, MinGW-w64's and the MSVC dialect's (clang-cl
# against Wine's SDK): the table under Wine, the imports, the version resource,
# the .zip, and eglprobe.exe against Mesa's and ANGLE's real libEGL.dll.
cmake --workflow --preset ci-windows-x64
cmake --workflow --preset ci-windows-x64-clang-cl

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole table.
cmake --workflow --preset sanitize
