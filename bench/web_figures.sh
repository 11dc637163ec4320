#!/usr/bin/env bash
# The web page's figures next to the desktop program's (see web_figures.mjs).
# Needs the normal build (build/) and the page (scripts/web.sh --build-only).
# Installs nothing: it names what is missing and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for tool in node Xvfb xdotool "${ZOLMAR_CHROMIUM:-chromium}"; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "$0: missing ${missing[*]} (Debian: nodejs xvfb xdotool chromium)" >&2
  exit 1
fi
exec node bench/web_figures.mjs "$@"
