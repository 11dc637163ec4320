#!/usr/bin/env bash
# Makes the README's pictures in docs/media/ from the key scripts there:
# screenshots (320 x 240 PNG) and the animated demonstration (GIF, double
# size). Every run is on the same virtual clock, so unchanged firmware gives
# the same bytes. Run it again after a change to what the screens show.
set -euo pipefail
[ $# -eq 0 ] || { echo "$0: unknown argument '$1' (it takes none)" >&2; exit 2; }
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zolmar-headless >/dev/null
tool=build/host/zolmar-headless
media=docs/media
clock="2026-12-18 10:00:00"

# picture OUTPUT LOCALE SCRIPT: the LCD at the end of docs/media/SCRIPT.keys.
picture() {
  "$tool" --clock "$clock" --locale "$2" --keys "$(cat "$media/$3.keys")" --png "$media/$1.png"
}
picture main-menu en_GB.UTF-8 main-menu
picture main-menu-ru ru_RU.UTF-8 main-menu
picture tdr-trace en_GB.UTF-8 tdr-trace
picture settings en_GB.UTF-8 settings
picture help-page en_GB.UTF-8 help-page
"$tool" --clock "$clock" --locale en_GB.UTF-8 --keys "$(cat "$media/demo.keys")" --gif "$media/demo.gif" --scale 2
echo "Written: $(cd "$media" && echo *.png *.gif)"
