#!/bin/sh
# Checks the picture the main job wrote: it exists, it is 1200 pixels wide, and the effect
# changed it: its pixels differ from the sample resized to the same width the same way
# (the platform's bicubic resize played alone) without the effect.
set -eu
cd "$(dirname "$0")/.."
sample=/usr/share/backgrounds/mate/nature/TwoWings.jpg
output=build/demo/TwoWings-web.jpg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "check-demo: $*" >&2; exit 1; }

[ -s "$output" ] || fail "$output was not written"
width=$(identify -format %w "$output")
[ "$width" = 1200 ] || fail "$output is $width pixels wide, not 1200"

cat >"$work/resize.json" <<'JSON'
{"Wdth": {"UntF": ["#Pxl", 1200]}, "CnsP": {"bool": true}, "Intr": {"enum": ["Intp", "Bcbc"]}}
JSON
build/release/app/dozerid play ImgS "$sample" -o "$work/plain.jpg" --params "$work/resize.json" >/dev/null
# Mean absolute difference over all samples, on a 0-1 scale; 0 when the effect did nothing.
difference=$(compare -metric MAE "$output" "$work/plain.jpg" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v d="$difference" 'BEGIN { exit !(d > 0.001) }' \
  || fail "$output does not differ from the sample resized without the effect (mean difference $difference)"
echo "check-demo: $output is 1200 pixels wide and differs from the plain resize (mean difference $difference)"
