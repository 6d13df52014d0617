#!/usr/bin/env bash
# Builds everything and runs every test. Installs what a fresh Debian machine lacks.
#   ./test.sh              release build in build/, all tests
#   ./test.sh sanitize     the same under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh test
preset=${1:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
if [ "$preset" = release ]; then
  web/test.sh
fi
