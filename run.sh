#!/usr/bin/env bash
# Builds the tutorial (Release, in build/) and starts it.
# VESK_DISPLAY=sdl or VESK_DISPLAY=terminal chooses the window or the terminal.
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target vesktut vesksup
exec build/bin/vesktut "$@"
