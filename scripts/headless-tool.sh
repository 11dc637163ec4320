#!/usr/bin/env bash
# Prints the path of the headless tool for the scripts that run it:
# ZOLMAR_HEADLESS when set, else the tool built (and first made) in build/.
# Only the path goes to standard output.
set -euo pipefail
[ $# -eq 0 ] || { echo "$0: unknown argument '$1' (it takes none)" >&2; exit 2; }
if [ -n "${ZOLMAR_HEADLESS:-}" ]; then
  realpath "$ZOLMAR_HEADLESS"
  exit
fi
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zolmar-headless >/dev/null
echo "$root/build/host/zolmar-headless"
