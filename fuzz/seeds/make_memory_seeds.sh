#!/usr/bin/env bash
# Writes the memory-image seeds (fuzz/seeds/memory_image/) with the headless
# tool itself, so that they hold this program's memory layout; run it again
# when the layout changes. Usage: fuzz/seeds/make_memory_seeds.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$root/build}/host/zolmar-headless
out=$root/fuzz/seeds/memory_image
mkdir -p "$out"
rm -f "$out"/*

image() {   # NAME KEY-SCRIPT
  "$tool" --clock "2026-12-18 10:00:00" --locale C --memory "$out/$1" --keys "$2" >/dev/null
}
# Overwrites bytes of a seed at an offset, leaving its length as it was.
poke() {   # NAME OFFSET BYTES (printf escapes)
  printf "$3" | dd of="$out/$1" bs=1 seek="$2" conv=notrunc status=none
}

# Never switched on: a store that was never set up.
image never_on ""
# Settings changed: LANGUAGE is FRENCH (GENERAL SETTINGS from the main menu).
image french "POWER wait:3000 UP UP ENTER wait:300 DOWN DOWN DOWN DOWN DOWN ENTER wait:300 DOWN DOWN DOWN ENTER wait:300 ESC wait:300"

# Damaged: cut in its body; parameter values and a text without its
# terminator (refused as they are, reaching the firmware once resealed).
head -c 1000 "$out/french" > "$out/cut_in_body"
cp "$out/french" "$out/wild_values"
poke wild_values 120 '\377\377\377\377\200\000\000\000\377\377\377\377'
poke wild_values 2100 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'
