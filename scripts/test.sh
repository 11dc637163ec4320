#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a
# normal build (and the web page in a headless browser), once under
# AddressSanitizer and UndefinedBehaviorSanitizer (which stop at the first
# report), once more built by clang with the sanitizers and libFuzzer; then
# each fuzz target for two minutes.
set -euo pipefail
[ $# -eq 0 ] || { echo "$0: unknown argument '$1' (it takes none; ZOLMAR_JOBS and ZOLMAR_FUZZ_SECONDS set the jobs and the fuzzing time)" >&2; exit 2; }
cd "$(dirname "$0")/.."
scripts/deps.sh --web --desktop
jobs="${ZOLMAR_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# Every command the README shows, as written, with the programs just built.
tests/scripts/readme_commands_test.sh

# The web page in the system's headless Chromium, against the headless tool;
# the accessibility checker from the npm registry, as the lock file gives it.
scripts/web.sh --build-only
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
ZOLMAR_WEB_PAGE=build-web/index.html ZOLMAR_HEADLESS=build/host/zolmar-headless \
  node --test --test-concurrency=1 --test-timeout=300000 tests/web/*_test.mjs

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZOLMAR_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZOLMAR_FUZZ=ON -DZOLMAR_DESKTOP=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"
scripts/fuzz.sh "${ZOLMAR_FUZZ_SECONDS:-120}"
