#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Runs apt-get through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-dev
  libpng-dev libgif-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins
  # The desktop's translations (lupdate, lrelease) and Qt's own catalogues.
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  # Manual pages from --help; the validators of the packaging test.
  help2man appstream appstream-compose desktop-file-utils shared-mime-info
)
for option in "$@"; do
  case "$option" in
    # Running the window needs an X server; Xvfb stands in where there is none.
    --desktop) packages+=(xvfb xauth) ;;
    # The web page: emscripten (with node and Debian's acorn for emcc), and
    # the browser its test drives.
    --web) packages+=(emscripten nodejs node-acorn python3 chromium) ;;
    # bench/web_figures.sh drives the desktop program under Xvfb.
    --figures) packages+=(emscripten nodejs node-acorn python3 chromium xvfb xdotool) ;;
    *) echo "$0: unknown argument '$option' (--desktop, --web or --figures)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
