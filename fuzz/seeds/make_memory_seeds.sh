#!/usr/bin/env bash
# Writes the memory-image seeds (fuzz/seeds/memory_image/). The image files
# are made by the headless tool itself, so that they hold this program's
# memory layout; run it again when the layout changes.
# Usage: fuzz/seeds/make_memory_seeds.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${1:-$root/build}/host/zolmar-headless
out=$root/fuzz/seeds/memory_image
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
rm -f "$out"/*

# Mode byte 0: the rest is an image file.
image() {   # NAME KEY-SCRIPT
  "$tool" --clock "2026-12-18 10:00:00" --locale C --memory "$tmp/$1" --keys "$2" >/dev/null
  { printf '\000'; cat "$tmp/$1"; } > "$out/$1"
}
image never_on ""
image french "POWER wait:3000 UP UP ENTER wait:300 DOWN DOWN DOWN DOWN DOWN ENTER wait:300 DOWN DOWN DOWN ENTER wait:300 ESC wait:300"
head -c 200 "$out/french" > "$out/cut_in_header"
head -c 400 "$out/french" > "$out/cut_in_body"

# Mode byte 1: word writes into a memory with setups and results, 6 bytes
# each: region (0 ParamStore, 1 ParamTextBuffers, 2 StoredBuildStamp,
# 3 NvStore, 4 ResultDirectory, 5 SetupCount, 6 ScratchMarker), byte offset
# (24 bits), the word (low byte first).
patches() {   # NAME, then the bytes as printf escapes
  local name=$1; shift
  { printf '\001'; for p in "$@"; do printf "$p"; done; } > "$out/$name"
}
# Result 0's first chunk length 1; result 1's (at word 0x10000 + 265) 513.
patches chunk_length_one '\003\000\000\002\001\000'
patches chunk_length_513 '\003\022\002\002\001\002'
# Entry 0 Interrupted, entry 1 in a state of no meaning, entry 2 past the store.
patches directory_states '\004\000\000\000\003\000' '\004\012\000\000\007\000' '\004\030\000\000\377\377'
# A setup count of -1; the scratch marker set over an empty scratch slot.
patches setup_count_and_scratch '\005\000\000\000\377\377' '\005\002\000\000\377\377' '\006\000\000\000\252\125'
# Wild parameter values and texts without their terminator.
patches wild_settings '\000\010\000\000\377\377' '\000\012\000\000\377\377' '\000\050\000\000\000\200' \
  '\001\000\000\000AB' '\001\002\000\000CD' '\001\016\000\000EF' '\001\076\000\000\377\377'
# A stamp of another build, and one cut short.
patches other_stamps '\002\000\000\000Ja' '\002\024\000\000\377\377'
