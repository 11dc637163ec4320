#!/usr/bin/env bash
# The README's pictures as committed are what scripts/readme-media.sh draws
# now: a change to what the screens show must come with the pictures made
# again (and looked at).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ZOLMAR_HEADLESS="$1" "$root/scripts/readme-media.sh" "$tmp" >/dev/null
stale=()
for f in "$tmp"/*; do
  cmp -s "$f" "$root/docs/media/$(basename "$f")" || stale+=("docs/media/$(basename "$f")")
done
if [ ${#stale[@]} -gt 0 ]; then
  echo "stale README media: ${stale[*]}; run scripts/readme-media.sh and look at the pictures" >&2
  exit 1
fi
