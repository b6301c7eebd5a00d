#!/bin/sh
# The main job: builds dozerid and the plug-ins, then sharpens the bundled sample photograph
# for the screen at 1200 pixels wide (a resize step, then the Screen Output variant for
# that width) and writes build/demo/TwoWings-web.jpg. Each stage is reported with its time.
set -eu
cd "$(dirname "$0")/.."
sample=/usr/share/backgrounds/mate/nature/TwoWings.jpg
output=build/demo/TwoWings-web.jpg
log=build/demo/build.log

now() { date +%s.%N; }
seconds_since() { awk -v start="$1" -v end="$(now)" 'BEGIN { printf "%.2f", end - start }'; }

started=$(now)
mkdir -p build/demo
echo "Building dozerid and the plug-ins (release build; the first one takes a few minutes)"
build_started=$(now)
if ! { cmake --preset release && cmake --build --preset release --target dozerid plugins; } \
  >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "demo: the build failed; the whole log is in $log" >&2
  exit 1
fi
printf '  %-7s %6s s  %s\n' build "$(seconds_since "$build_started")" "build/release (log: $log)"

build/release/app/dozerid apply "$sample" -o "$output" \
  --module "Vireo Final Sharpener 2" --set "Screen Output" --effect "Screen Medium" --resize 1200px

size=$(build/release/app/dozerid info "$output" | sed -n 's/^Size: *\([0-9]* x [0-9]*\) pixels.*/\1/p')
total=$(seconds_since "$started")
echo "Written $output: $size pixels, in $total s"
