#!/bin/sh
# Configures, builds and runs the whole test suite (warnings are errors). The dialog tests
# need a display: without one the tests run on a virtual display of their own.
set -eu
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  ctest --preset default -j "$(nproc)"
else
  xvfb-run -a ctest --preset default -j "$(nproc)"
fi
