#!/bin/sh
# The main job: builds dozerid and the plug-ins, then sharpens the bundled sample photograph
# for the screen at 1200 pixels wide (a resize step, then the Screen Output variant for
# that width) and writes build/demo/TwoWings-web.jpg.
set -eu
cd "$(dirname "$0")/.."
sample=/usr/share/backgrounds/mate/nature/TwoWings.jpg
cmake --preset release >/dev/null
cmake --build --preset release --target dozerid DozudarEngine SharpenerModule PaletteModule \
  ProcessorPlugin HistogramReader HistogramCurves ImageDataReader
mkdir -p build/demo
build/release/app/dozerid apply "$sample" -o build/demo/TwoWings-web.jpg \
  --module "Vireo Final Sharpener 2" --set "Screen Output" --effect "Screen Medium" --resize 1200px
echo "Written: build/demo/TwoWings-web.jpg"
