#!/usr/bin/env bash
# Installs what is missing, builds the web page into build-web/ and serves
# that folder on localhost (Ctrl+C stops). build-web/index.html holds
# everything and also works opened from disk, without a server.
#   scripts/web.sh               build and serve on http://127.0.0.1:8019/
#   scripts/web.sh --build-only  build only
# ZOLMAR_WEB_PORT chooses another port.
set -euo pipefail
build_only=false
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=true ;;
    *) echo "$0: unknown argument '$arg' (only --build-only)" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
scripts/deps.sh --web
# emcc's JavaScript optimiser needs Debian's acorn, also under another node.
export NODE_PATH=/usr/share/nodejs
toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
cmake --build build-web -j"${ZOLMAR_JOBS:-$(nproc)}"
echo "The page: build-web/index.html"
$build_only && exit 0
port="${ZOLMAR_WEB_PORT:-8019}"
echo "Serving build-web/ on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
