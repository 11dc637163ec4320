#!/usr/bin/env bash
# Runs every command the README shows in its ```sh blocks, as written, from
# the project folder, after the two commands (scripts/run.sh and
# scripts/test.sh, which are not run again, nor the ctest loop that runs
# this). The desktop program runs for a few seconds on Qt's offscreen
# platform and counts when it is still running then. Files the commands
# make are removed afterwards; one of those names there before is put
# back as it was.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
made=(stand.img show.dat demo.keys ZOLMARmv.dat demo.gif new-demo.img course.img screen.png)
keep=$(mktemp -d)
for f in "${made[@]}"; do [ -e "$f" ] && mv "$f" "$keep/"; done
cleanup() {
  for f in "${made[@]}"; do rm -f "$f" ".$f.lock" "$f.bak"; done
  for f in "$keep"/*; do [ -e "$f" ] && mv "$f" .; done
  rmdir "$keep"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen

# The blocks, one script each; the desktop program's lines under a timeout.
blocks=$(mktemp -d)
trap 'cleanup; rm -rf "$blocks"' EXIT
awk -v dir="$blocks" '
  /^```sh$/ { n++; f = sprintf("%s/%02d.sh", dir, n); inblock = 1; next }
  /^```/ { inblock = 0; next }
  inblock { print > f }' README.md
failed=0
for f in "$blocks"/*.sh; do
  script=$(sed -E \
    -e '/^scripts\/(run|test)\.sh$/d' \
    -e '/^QT_QPA_PLATFORM=offscreen ctest /d' \
    -e 's#^(build/host/desktop/zolmar-demo|scripts/run\.sh --memory)#still_running_after 20 &#' "$f")
  out=$(bash -c '
    set -euo pipefail
    # Runs a command in a process group of its own (xvfb-run and the program
    # under it); still running after S seconds counts as working, and the
    # group is ended then and waited for, so that the image it holds is
    # written and let go before the next command.
    still_running_after() {
      local s=$1 pid status
      shift
      setsid "$@" &
      pid=$!
      for ((i = 0; i < s * 10; ++i)); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; return; }
        sleep 0.1
      done
      kill -TERM -- "-$pid" 2>/dev/null || true
      for ((i = 0; i < 100; ++i)); do kill -0 -- "-$pid" 2>/dev/null || break; sleep 0.1; done
      kill -KILL -- "-$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      return 0
    }
    '"$script" 2>&1)
  status=$?
  if [ $status -ne 0 ]; then
    echo "FAIL (status $status): $(head -c 300 "$f")"
    echo "$out" | tail -n 20
    failed=1
  fi
done
exit $failed
