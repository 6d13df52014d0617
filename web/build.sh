#!/usr/bin/env bash
# Builds the browser version into build-web/site (the page and both modules).
# Needs Debian's emscripten and node; installs the JS optimizer's acorn module
# (and the test's playwright-core) from web/package-lock.json when they are missing.
set -euo pipefail
web=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$web")
build=${VESK_WEB_BUILD:-$root/build-web}
if [ ! -d "$web/node_modules/acorn" ] || [ ! -d "$web/node_modules/playwright-core" ]; then
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
# Emscripten's optimizer runs under node and looks for acorn on NODE_PATH.
export NODE_PATH="$web/node_modules${NODE_PATH:+:$NODE_PATH}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S "$web" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
fi
cmake --build "$build" -j "${VESK_WEB_JOBS:-2}"

# The native tools of the end-to-end test, from the same sources.
root_used=$(sed -n 's/^VESK_ROOT:PATH=//p' "$build/CMakeCache.txt")
if [ ! -f "$build/native/CMakeCache.txt" ]; then
  cmake -S "$web/tools" -B "$build/native" -DVESK_ROOT="$root_used" -DVESK_FONT_CPP="$build/generated/font_8x14.cpp" >/dev/null
fi
cmake --build "$build/native" -j "${VESK_WEB_JOBS:-2}"
echo "site: $build/site"
