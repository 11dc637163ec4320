#!/usr/bin/env bash
# Makes the demonstration's memory image: runs scripts/demo-memory.keys with
# zolmar-headless on a fixed clock from an empty memory and writes the image
# to FILE (default resources/demo-memory.img). ZOLMAR_HEADLESS names the tool
# to run; without it the tool is built in build/.
set -euo pipefail
[ $# -le 1 ] && [[ "${1:-x}" != -* ]] || { echo "$0: unknown argument '$1' (only FILE)" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/resources/demo-memory.img}")
headless=$("$root/scripts/headless-tool.sh")
cd "$root"
keys=$(sed 's/#.*//' scripts/demo-memory.keys)

# From an empty memory, in a folder of its own beside the result, so that
# the image replaces an old one only once it is whole.
tmp=$(mktemp -d "$(dirname "$out")/.demo-memory.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$headless" --clock "2026-12-18 09:00:00" --locale en_US.UTF-8 --settle 0 \
  --memory "$tmp/demo-memory.img" --keys "$keys"
mv "$tmp/demo-memory.img" "$out"
echo "wrote $out"
