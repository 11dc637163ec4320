#!/usr/bin/env bash
# Proof sheet of font 2's designs (tools/fontgen/accents.py, FONT2_DESIGNS):
# the same screens drawn by zolmar-headless with each design, side by side
# at 3x, written to docs/font2-designs.png. Builds the headless tool once per
# design in build-fontproof/ and leaves font_data.cpp as the chosen design
# writes it. Needs the generator's packages and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-fontproof
out=docs/font2-designs.png
work=$(mktemp -d)
trap 'rm -rf "$work"; python3 tools/fontgen/fontgen.py >/dev/null' EXIT
settings="POWER wait:1500 DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN DOWN ENTER wait:800 DOWN DOWN"
screens=(
  "menu-fr fr_FR.UTF-8 POWER wait:3000"
  "menu-de de_DE.UTF-8 POWER wait:3000"
  "settings-fr fr_FR.UTF-8 $settings"
  "settings-ru ru_RU.UTF-8 $settings"
)
designs=(mark-on mark-clear)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
for design in "${designs[@]}"; do
  python3 tools/fontgen/fontgen.py --design="$design" >/dev/null
  cmake --build "$build" -j"${ZOLMAR_JOBS:-6}" --target zolmar-headless >/dev/null
  for screen in "${screens[@]}"; do
    read -r name locale keys <<<"$screen"
    "$build/host/zolmar-headless" --clock "2026-12-18 10:00:00" --locale "$locale" --keys "$keys" \
      --png "$work/$design-$name.png"
    convert "$work/$design-$name.png" -scale 300% "$work/$design-$name-3x.png"
  done
done
rows=()
for screen in "${screens[@]}"; do
  read -r name _ <<<"$screen"
  row=()
  for design in "${designs[@]}"; do
    convert "$work/$design-$name-3x.png" -background white -gravity north -splice 0x34 \
      -font DejaVu-Sans -pointsize 22 -annotate +0+5 "$design: $name" "$work/$design-$name-l.png"
    row+=("$work/$design-$name-l.png")
  done
  convert "${row[@]}" -background white -splice 12x0 +append "$work/row-$name.png"
  rows+=("$work/row-$name.png")
done
convert "${rows[@]}" -background white -splice 0x12 -append +repage "$out"
echo "Written: $out"
