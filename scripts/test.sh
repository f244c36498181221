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

# The 64-bit Windows cross build: its table under Wine, its imports, the .zip.
cmake --workflow --preset ci-windows-x64

# AddressSanitizer and UndefinedBehaviorSanitizer over the whole table.
cmake --workflow --preset sanitize
