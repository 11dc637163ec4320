#!/usr/bin/env bash
# Makes the README's pictures in docs/media/ from the key scripts there:
# screenshots (320 x 240 PNG) and the animated demonstration (GIF, double
# size). Every run is on the same virtual clock, so unchanged firmware gives
# the same bytes. Run it again after a change to what the screens show.
#   scripts/readme-media.sh [DIR]   write into DIR instead of docs/media
# ZOLMAR_HEADLESS names the tool to run; without it the tool is built in build/.
set -euo pipefail
[ $# -le 1 ] || { echo "$0: unknown argument '$2' (it takes at most a folder)" >&2; exit 2; }
case "${1:-}" in -*) echo "$0: unknown argument '$1' (it takes at most a folder)" >&2; exit 2 ;; esac
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/media}")
tool=$("$root/scripts/headless-tool.sh")
cd "$root"
media=docs/media
clock="2026-12-18 10:00:00"
mkdir -p "$out"

# picture OUTPUT LOCALE SCRIPT: the LCD at the end of docs/media/SCRIPT.keys.
picture() {
  "$tool" --clock "$clock" --locale "$2" --keys "$(cat "$media/$3.keys")" --png "$out/$1.png"
}
picture main-menu en_GB.UTF-8 main-menu
picture main-menu-ru ru_RU.UTF-8 main-menu
picture tdr-trace en_GB.UTF-8 tdr-trace
picture settings en_GB.UTF-8 settings
picture help-page en_GB.UTF-8 help-page
"$tool" --clock "$clock" --locale en_GB.UTF-8 --keys "$(cat "$media/demo.keys")" --gif "$out/demo.gif" --scale 2
echo "Written: $(cd "$out" && echo *.png *.gif)"
