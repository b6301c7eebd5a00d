#!/bin/sh
# Configures, builds and runs the whole test suite (warnings are errors), then the same suite
# built with the address and undefined-behaviour sanitizers. `scripts/test.sh default` runs
# the first build only. The dialog tests need a display: without one the tests run on a
# virtual display of their own.
set -eu
cd "$(dirname "$0")/.."
presets=${*:-default asan}
for preset in $presets; do
  echo "test: $preset build"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    ctest --preset "$preset" -j "$(nproc)"
  else
    xvfb-run -a ctest --preset "$preset" -j "$(nproc)"
  fi
done
