#!/usr/bin/env bash
# zolmar-demo's command line without a display: --help and --version answer,
# a bad option or value gets one line and status 2, and no window is tried.
#   desktop_command_line_test.sh ZOLMAR_DEMO
set -uo pipefail
demo=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$demo" "$@"; }

out=$(run --help) && [[ "$out" == Usage:\ zolmar-demo* ]] || { echo "FAIL: --help"; failed=1; }
for word in --memory --play --display --screen --zoom --language --attract -d FILE; do
  [[ "$out" == *"$word"* ]] || { echo "FAIL: --help does not name $word"; failed=1; }
done
[ "$(run --version)" = "zolmar-demo $(sed -n 's/^project(zolmar VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")" ] ||
  { echo "FAIL: --version"; failed=1; }

printf 'not a movie at all' >"$dir/odd.dat"
while IFS='|' read -r args named; do
  # shellcheck disable=SC2086
  err=$(run $args 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 2 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || [[ "$err" != *"$named"* ]]; then
    echo "FAIL: '$args' gave status $status and: $err"
    failed=1
  fi
done <<CASES
--bogus|Unknown option 'bogus'
--zoom 4|malformed --zoom '4'
--zoom|Missing value after '--zoom'
--screen 0|malformed --screen '0'
--display 4|malformed --display '4'
--display --screen x|malformed --screen 'x'
--language xx|malformed --language 'xx'
--attract 5|malformed --attract '5'
--attract -1|malformed --attract '-1'
--play $dir/missing.dat|No such file or directory
--play $dir|not a regular file
$dir/a.dat $dir/b.dat|more than one FILE
CASES
exit $failed
