#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, in build-fuzz/) and runs each of them
# for SECONDS (default 3600), one process each, as many at once as there are
# cores. New inputs go to build-fuzz/corpus/TARGET, crashes to
# build-fuzz/artifacts/, the log of each target to build-fuzz/TARGET.log.
# Fails when any target found a crash, a timeout or a leak; prints each
# target's inputs per second.
set -euo pipefail
[ $# -le 1 ] && [[ "${1:-1}" =~ ^[0-9]+$ ]] && [ "${1:-1}" -gt 0 ] ||
  { echo "$0: unknown argument '$*' (SECONDS expected, a whole number above 0)" >&2; exit 2; }
cd "$(dirname "$0")/.."
seconds=${1:-3600}
jobs="${ZOLMAR_JOBS:-$(nproc)}"
# Every fuzz/NAME_fuzz.cpp is a target, with its seeds in fuzz/seeds/NAME.
targets=()
for f in fuzz/*_fuzz.cpp; do
  t=${f#fuzz/}
  targets+=("${t%_fuzz.cpp}")
done
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZOLMAR_FUZZ=ON -DZOLMAR_DESKTOP=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/%/_fuzz}" >/dev/null

# At most one target per core at a time (ZOLMAR_JOBS or the core count),
# so that each one's inputs per second are its own and not a share of a
# crowded machine.
mkdir -p build-fuzz/artifacts
status=0
for ((first = 0; first < ${#targets[@]}; first += jobs)); do
  batch=("${targets[@]:first:jobs}")
  pids=()
  for t in "${batch[@]}"; do
    mkdir -p "build-fuzz/corpus/$t"
    build-fuzz/fuzz/"${t}_fuzz" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/artifacts/$t-" "build-fuzz/corpus/$t" "fuzz/seeds/$t" >"build-fuzz/$t.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    t=${batch[$i]}
    if wait "${pids[$i]}"; then
      runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$t.log")
      echo "fuzz $t: ${runs:-?} inputs in ${seconds} s ($(( ${runs:-0} / seconds )) a second), nothing found"
    else
      echo "fuzz $t: FAILED, see build-fuzz/$t.log and build-fuzz/artifacts/" >&2
      tail -n 40 "build-fuzz/$t.log" >&2
      status=1
    fi
  done
done
exit $status
