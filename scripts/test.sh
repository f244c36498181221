#!/bin/sh
# Builds eglprobe and runs every test, each build in its own folder under build/.
# Install what they need first: scripts/install-deps.sh
set -eu
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}"

# Linux release build with warnings as errors, against the stand-in and the real EGL.
cmake --workflow --preset ci

# The 64-bit Windows cross build, its table run under Wine.
cmake --workflow --preset ci-windows-x64
