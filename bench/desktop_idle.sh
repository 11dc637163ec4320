#!/usr/bin/env bash
# Desktop figures next to a yardstick: every program given runs on its own
# Xvfb at the same time, each with its own empty HOME and XDG_CONFIG_HOME (no
# zoom or other setting remembered from another run). A zolmar-demo is
# switched on (F12) and left at the main menu, or with --measuring set to
# measure "L1 CONTINUOUS"; any other program (zolmar-barewindow --timers) is
# left as it starts. Per round and program: CPU (the sum over its threads of
# /proc/PID/task/*/schedstat) in s/min, wake-ups (voluntary context switches
# of all threads) per second, peak RSS (VmHWM) in MiB, its Xvfb's CPU, and
# the ratios of CPU and RSS to the last program given (the yardstick); then
# the medians of the figures and of the per-round ratios.
#   bench/desktop_idle.sh [-s SECONDS] [-r ROUNDS] [--display N] [--measuring]
#                         PROGRAM[,ARG...] ... YARDSTICK[,ARG...]
# --display N: the first X display to use (:N, :N+1, ...; default 70).
# Installs nothing: it names what is missing and stops.
set -euo pipefail
usage="usage: $0 [-s SECONDS] [-r ROUNDS] [--display N] [--measuring] PROGRAM[,ARG...] ..."
seconds=60 rounds=3 first_display=70 measuring=0
while [ $# -gt 0 ]; do
  case $1 in
    -s) seconds=${2:?$usage}; shift 2 ;;
    -r) rounds=${2:?$usage}; shift 2 ;;
    --display) first_display=${2#:}; shift 2 ;;
    --measuring) measuring=1; shift ;;
    --) shift; break ;;
    -*) echo "$0: unknown option '$1'; $usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
for n in "$seconds" "$rounds" "$first_display"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "$0: '$n' is not a number; $usage" >&2; exit 2; }
done
missing=()
for tool in Xvfb xdotool awk; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "$0: missing ${missing[*]} (Debian: xvfb xdotool gawk)" >&2
  exit 1
fi

# Nanoseconds on the CPU so far, all threads of pid.
cpu_ns() {
  local total=0 f ns
  for f in /proc/"$1"/task/*/schedstat; do
    read -r ns _ < "$f" 2>/dev/null && total=$((total + ns))
  done
  echo "$total"
}
# Voluntary context switches so far, all threads of pid.
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
rss_mib() {
  awk '/^VmHWM/ { printf "%.1f", $2 / 1024 }' /proc/"$1"/status
}
median() {
  tr ' ' '\n' <<< "$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

homes=() pids=() xvfbs=()
cleanup() {
  kill "${pids[@]}" "${xvfbs[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
  [ ${#homes[@]} -eq 0 ] || rm -rf "${homes[@]}"
}
trap cleanup EXIT

n=$#
last=$((n - 1))
declare -A cpu wake rss xcpu cpu_ratio rss_ratio
for ((round = 1; round <= rounds; ++round)); do
  pids=() xvfbs=()
  for ((i = 0; i < n; ++i)); do
    spec=${*:i+1:1}
    IFS=, read -r -a command <<< "$spec"
    display=":$((first_display + i))"
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfbs+=($!)
    home=$(mktemp -d)
    homes+=("$home")
    sleep 1
    HOME=$home XDG_CONFIG_HOME=$home/.config DISPLAY=$display QT_QPA_PLATFORM=xcb \
      "${command[@]}" >/dev/null 2>&1 &
    pids+=($!)
  done
  sleep 3
  for ((i = 0; i < n; ++i)); do
    [[ ${*:i+1:1} == *zolmar-demo* ]] || continue
    export DISPLAY=":$((first_display + i))"
    window=$(xdotool search --sync --onlyvisible --name ZOLMAR | head -n 1)
    xdotool windowfocus --sync "$window" key F12
    if [ $measuring -eq 1 ]; then
      sleep 3
      # Main menu: the third item, then START.
      for k in Down Down Return; do xdotool windowfocus --sync "$window" key "$k"; sleep 0.3; done
      sleep 1
      xdotool windowfocus --sync "$window" key s
    fi
    unset DISPLAY
  done
  sleep 4
  starts=() wstarts=() xstarts=()
  for ((i = 0; i < n; ++i)); do
    starts+=("$(cpu_ns "${pids[$i]}")")
    wstarts+=("$(wakeups "${pids[$i]}")")
    xstarts+=("$(cpu_ns "${xvfbs[$i]}")")
  done
  sleep "$seconds"
  for ((i = 0; i < n; ++i)); do
    c[$i]=$(awk -v ns="$(( $(cpu_ns "${pids[$i]}") - starts[i] ))" -v s="$seconds" 'BEGIN { printf "%.4f", ns / 1e9 / s * 60 }')
    w[$i]=$(awk -v k="$(( $(wakeups "${pids[$i]}") - wstarts[i] ))" -v s="$seconds" 'BEGIN { printf "%.2f", k / s }')
    x[$i]=$(awk -v ns="$(( $(cpu_ns "${xvfbs[$i]}") - xstarts[i] ))" -v s="$seconds" 'BEGIN { printf "%.4f", ns / 1e9 / s * 60 }')
    r[$i]=$(rss_mib "${pids[$i]}")
  done
  for ((i = 0; i < n; ++i)); do
    cr=$(awk -v a="${c[$i]}" -v b="${c[$last]}" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
    rr=$(awk -v a="${r[$i]}" -v b="${r[$last]}" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
    cpu[$i]+="${c[$i]} " wake[$i]+="${w[$i]} " rss[$i]+="${r[$i]} " xcpu[$i]+="${x[$i]} "
    cpu_ratio[$i]+="$cr " rss_ratio[$i]+="$rr "
    echo "round $round: ${*:i+1:1}: CPU ${c[$i]} s/min (${cr} x), wake-ups ${w[$i]}/s," \
      "RSS ${r[$i]} MiB (${rr} x), its Xvfb ${x[$i]} s/min"
  done
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  kill "${xvfbs[@]}" 2>/dev/null || true
  wait "${xvfbs[@]}" 2>/dev/null || true
  pids=() xvfbs=()
done
for ((i = 0; i < n; ++i)); do
  echo "median: ${*:i+1:1}: CPU $(median "${cpu[$i]}") s/min ($(median "${cpu_ratio[$i]}") x)," \
    "wake-ups $(median "${wake[$i]}")/s, RSS $(median "${rss[$i]}") MiB ($(median "${rss_ratio[$i]}") x)," \
    "its Xvfb $(median "${xcpu[$i]}") s/min"
done
