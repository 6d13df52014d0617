#!/usr/bin/env bash
# Builds the tutorial (Release, in build/) and starts it.
# VESK_DISPLAY=sdl or VESK_DISPLAY=terminal chooses the window or the terminal.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  ./tools/setup.sh web
  exec web/serve.sh "$@"  # builds build-web/, serves it on 127.0.0.1 and prints the address
fi
./tools/setup.sh
cmake --preset release -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release -j "$(nproc)" --target vesktut vesksup
exec build/bin/vesktut "$@"
