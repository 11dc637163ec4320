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
image never_on "wait:100"
image french "POWER wait:3000 UP UP ENTER wait:300 DOWN DOWN DOWN DOWN DOWN ENTER wait:300 DOWN DOWN DOWN ENTER wait:300 ESC wait:300"
head -c 20 "$out/french" > "$out/cut_in_header"
head -c 400 "$out/french" > "$out/cut_in_body"
# An image of format version 1, as the builds before version 2 wrote it.
{ printf '\000'; cat "$root/tests/memory_image/images/version1-course.img"; } > "$out/version1"

# Mode byte 1: word writes into the body of a memory with setups and
# results, 6 bytes each: section (0 ParamLayout, 1 ParamValues, 2 ParamTexts,
# 3 StoredBuildStamp, 4 NvStore, 5 ResultDirectory, 6 SetupCount,
# 7 ScratchMarker), byte offset (24 bits), the word (low byte first).
patches() {   # NAME, then the bytes as printf escapes
  local name=$1; shift
  { printf '\001'; for p in "$@"; do printf "$p"; done; } > "$out/$name"
}
# Result 0's first chunk length 1; result 1's (at word 0x10000 + 265) 513.
patches chunk_length_one '\004\000\000\002\001\000'
patches chunk_length_513 '\004\022\002\002\001\002'
# Entry 0 Interrupted, entry 1 in a state of no meaning, entry 2 past the store.
patches directory_states '\005\000\000\000\003\000' '\005\012\000\000\007\000' '\005\030\000\000\377\377'
# A setup count of -1; the scratch marker set over an empty scratch slot.
patches setup_count_and_scratch '\006\000\000\000\377\377' '\006\002\000\000\377\377' '\007\000\000\000\252\125'
# Wild parameter values and texts without their terminator.
patches wild_settings '\001\010\000\000\377\377' '\001\012\000\000\377\377' '\001\050\000\000\000\200' \
  '\002\000\000\000AB' '\002\002\000\000CD' '\002\016\000\000EF' '\002\076\000\000\377\377'
# A stamp of another build, and one cut short.
patches other_stamps '\003\000\000\000Ja' '\003\024\000\000\377\377'
# Layout entries changed in place: an id, a type, a slot size.
patches layout_entries '\000\000\000\000\001\000' '\000\012\000\000\007\000' '\000\021\000\000\377\000'

# Mode byte 2: edits of the parameter layout, 4 bytes each: what (0 drop,
# 1 swap, 2 insert, 3 retype, 4 revalue), a record, then by edit a second
# record, an id's low byte and slot size, a type, or a value.
edits() {   # NAME, then the bytes as printf escapes
  local name=$1; shift
  { printf '\002'; for p in "$@"; do printf "$p"; done; } > "$out/$name"
}
edits drop_and_swap '\000\005\000\000' '\001\001\024\000'
edits insert_retype_revalue '\002\003\047\001' '\003\010\002\000' '\004\012\377\377'
# Records enough that 21 slots no longer fit the setup area.
edits too_large_for_the_area $(for i in $(seq 80); do printf '%s ' '\002\000\023\000'; done)
