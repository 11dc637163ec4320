#!/usr/bin/env bash
# Installs what is missing, builds both programs (zolmar-demo and
# zolmar-headless) and starts the desktop program. Extra arguments go to the
# program (see build/host/desktop/zolmar-demo --help), which refuses those it
# does not know.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --desktop
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target zolmar-demo zolmar-headless
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found; running under Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/host/desktop/zolmar-demo "$@"
fi
exec build/host/desktop/zolmar-demo "$@"
