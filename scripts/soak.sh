#!/usr/bin/env bash
# The monkey soak: SEEDS seeds (default 200) of EVENTS events each (default
# 50 000, so 10 million in all) in the normal build, JOBS at a time (default:
# half the cores). A failing seed leaves its movie in build/soak/ and its
# line in build/soak/failures.txt; the summary line ends the output.
set -euo pipefail
for arg in "$@"; do
  [[ "$arg" =~ ^[1-9][0-9]*$ ]] || { echo "$0: unknown argument '$arg' (SEEDS and EVENTS expected, whole numbers above 0)" >&2; exit 2; }
done
[ $# -le 2 ] || { echo "$0: unknown argument '$3' (only SEEDS and EVENTS)" >&2; exit 2; }
cd "$(dirname "$0")/.."
seeds=${1:-200}
events=${2:-50000}
jobs=${JOBS:-$(( ($(nproc) + 1) / 2 ))}
cmake -S . -B build >/dev/null
cmake --build build -j"${ZOLMAR_JOBS:-$(nproc)}" --target zolmar-headless >/dev/null
mkdir -p build/soak
: >build/soak/failures.txt
start=$(date +%s)
seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
  'build/host/zolmar-headless --monkey {}:'"$events"' --monkey-movie build/soak/monkey-{}.dat \
     >build/soak/seed-{}.txt 2>&1 || cat build/soak/seed-{}.txt >>build/soak/failures.txt'
hours=$(cat build/soak/seed-*.txt | sed -n 's/.*runs, \([0-9.]*\) virtual hours.*/\1/p' | awk '{s += $1} END {printf "%.0f", s}')
failed=$(wc -l <build/soak/failures.txt)
echo "soak: $seeds seeds x $events events, $hours virtual hours, $failed failing seeds, $(( $(date +%s) - start )) s"
[ "$failed" -eq 0 ]
