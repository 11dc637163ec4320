#!/usr/bin/env bash
# Every script refuses an argument it does not know with one line and status
# 2, before it installs, builds or serves anything; every generator answers
# --help with its help and writes nothing.
set -uo pipefail
cd "$(dirname "$0")/../.."
failed=0

refused() {
  local err status
  err=$("$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 2 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
    echo "FAIL: '$*' gave status $status and: $err"
    failed=1
  fi
}

refused scripts/test.sh --bogus
refused scripts/readme-media.sh --bogus
refused scripts/web.sh --build
refused scripts/web.sh --build-only --serve
refused scripts/deps.sh --bogus
refused scripts/fuzz.sh --bogus
refused scripts/fuzz.sh 10 20
refused scripts/soak.sh 10 many
refused scripts/soak.sh 1 2 3
refused scripts/demo-memory.sh --help
refused scripts/headless-tool.sh --bogus
refused bench/desktop_idle.sh -x
refused bench/desktop_startup.sh -x
refused bench/web_figures.sh --bogus

for tool in fontgen picgen wavegen; do
  before=$(find firmware tools tests/pictures -newer tools/generated.py -type f -printf '%p %T@\n' | sort)
  out=$(python3 "tools/$tool/$tool.py" --help 2>&1)
  status=$?
  after=$(find firmware tools tests/pictures -newer tools/generated.py -type f -printf '%p %T@\n' | sort)
  if [ "$status" -ne 0 ] || [[ "$out" != usage:* ]] || [ "$before" != "$after" ]; then
    echo "FAIL: $tool --help gave status $status, wrote files or printed: $out"
    failed=1
  fi
done
exit $failed
