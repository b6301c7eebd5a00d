#!/bin/sh
# Configures, builds and runs the whole test suite (warnings are errors).
set -eu
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default
ctest --preset default -j "$(nproc)"
