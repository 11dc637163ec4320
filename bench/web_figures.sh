#!/usr/bin/env bash
# The web page's figures next to the desktop program's (see web_figures.mjs).
# Needs the normal build (build/) and the page (scripts/web.sh --build-only).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --figures
exec node bench/web_figures.mjs "$@"
