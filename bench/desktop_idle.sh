#!/usr/bin/env bash
# Desktop CPU idle at the main menu, next to yardsticks: every program given
# runs on its own Xvfb at the same time; a zolmar-demo is switched on (F12)
# and left at the main menu, any other program (zolmar-barewindow --timers)
# is left as it starts. CPU is the sum over the process's threads of
# /proc/PID/task/*/schedstat; ROUNDS rounds of SECONDS, each round's figure
# and the median per program, in s/min.
#   bench/desktop_idle.sh [-s SECONDS] [-r ROUNDS] PROGRAM[,ARG...] ...
set -euo pipefail
seconds=60 rounds=3
while getopts "s:r:" o; do
  case $o in
    s) seconds=$OPTARG ;;
    r) rounds=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || { echo "usage: $0 [-s SECONDS] [-r ROUNDS] PROGRAM[,ARG...] ..." >&2; exit 2; }
cd "$(dirname "$0")/.."
scripts/deps.sh --figures

# Nanoseconds on the CPU so far, all threads of pid.
cpu_ns() {
  local total=0 f
  for f in /proc/"$1"/task/*/schedstat; do
    read -r ns _ < "$f" && total=$((total + ns))
  done
  echo "$total"
}

declare -A results
for ((round = 1; round <= rounds; ++round)); do
  pids=() xvfbs=()
  for ((i = 0; i < $#; ++i)); do
    spec=${*:i+1:1}
    IFS=, read -r -a command <<< "$spec"
    display=":$((70 + i))"
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfbs+=($!)
    sleep 1
    DISPLAY=$display QT_QPA_PLATFORM=xcb "${command[@]}" >/dev/null 2>&1 &
    pids+=($!)
  done
  sleep 3
  for ((i = 0; i < $#; ++i)); do
    spec=${*:i+1:1}
    [[ $spec == *zolmar-demo* ]] || continue
    display=":$((70 + i))"
    window=$(DISPLAY=$display xdotool search --sync --onlyvisible --name ZOLMAR | head -n 1)
    DISPLAY=$display xdotool windowfocus --sync "$window" key F12
  done
  sleep 4
  starts=()
  for pid in "${pids[@]}"; do starts+=("$(cpu_ns "$pid")"); done
  sleep "$seconds"
  for ((i = 0; i < $#; ++i)); do
    used=$(( $(cpu_ns "${pids[$i]}") - starts[i] ))
    figure=$(awk -v ns="$used" -v s="$seconds" 'BEGIN { printf "%.4f", ns / 1e9 / s * 60 }')
    results[$i]+="$figure "
    echo "round $round: ${*:i+1:1} $figure s/min"
  done
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  kill "${xvfbs[@]}" 2>/dev/null || true
  wait "${xvfbs[@]}" 2>/dev/null || true
done
for ((i = 0; i < $#; ++i)); do
  median=$(tr ' ' '\n' <<< "${results[$i]}" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  echo "median: ${*:i+1:1} $median s/min"
done
