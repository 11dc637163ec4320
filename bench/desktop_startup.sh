#!/usr/bin/env bash
# Start-up to the first painted frame, next to a yardstick: one Xvfb, the
# programs given launched in turn by zolmar-startprobe, each launch with its
# own empty HOME and XDG_CONFIG_HOME; per round each program's time and its
# ratio to the last program given (the yardstick), then the medians.
#   bench/desktop_startup.sh [-r ROUNDS] [--display N] PROGRAM[,ARG...] ... YARDSTICK[,ARG...]
# Needs the normal build's zolmar-startprobe. Installs nothing.
set -euo pipefail
usage="usage: $0 [-r ROUNDS] [--display N] PROGRAM[,ARG...] ..."
rounds=9 display=79
while [ $# -gt 0 ]; do
  case $1 in
    -r) rounds=${2:?$usage}; shift 2 ;;
    --display) display=${2#:}; shift 2 ;;
    --) shift; break ;;
    -*) echo "$0: unknown option '$1'; $usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
for v in "$rounds" "$display"; do
  [[ $v =~ ^[0-9]+$ ]] || { echo "$0: '$v' is not a number; $usage" >&2; exit 2; }
done
probe=$(dirname "$0")/../build/bench/zolmar-startprobe
command -v Xvfb >/dev/null || { echo "$0: missing Xvfb (Debian: xvfb)" >&2; exit 1; }
[ -x "$probe" ] || { echo "$0: missing $probe (the normal build, with the X11 headers)" >&2; exit 1; }

Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
sleep 1
median() {
  tr ' ' '\n' <<< "$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
n=$#
declare -A ms ratio
for ((round = 1; round <= rounds; ++round)); do
  for ((i = 0; i < n; ++i)); do
    IFS=, read -r -a command <<< "${*:i+1:1}"
    rm -rf "$home" && mkdir -p "$home"
    t[$i]=$(HOME=$home XDG_CONFIG_HOME=$home/.config DISPLAY=:$display QT_QPA_PLATFORM=xcb \
      "$probe" --rounds 1 "${command[@]}" | awk '/^round/ { print $3 }')
  done
  for ((i = 0; i < n; ++i)); do
    q=$(awk -v a="${t[$i]}" -v b="${t[$((n - 1))]}" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
    ms[$i]+="${t[$i]} " ratio[$i]+="$q "
    echo "round $round: ${*:i+1:1}: ${t[$i]} ms (${q} x)"
  done
done
for ((i = 0; i < n; ++i)); do
  echo "median: ${*:i+1:1}: $(median "${ms[$i]}") ms ($(median "${ratio[$i]}") x)"
done
