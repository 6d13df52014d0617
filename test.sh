#!/usr/bin/env bash
# Builds everything and runs every test. Installs what a fresh Debian machine lacks.
#   ./test.sh              release build in build/, all tests, the browser tests alongside
#   ./test.sh sanitize     the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer,
#                          built with clang
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup.sh test
preset=${1:-release}
# The developers' build: the tests are required, and a warning is an error.
cmake --preset "$preset" -DVESK_BUILD_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
status=0
if [ "$preset" = release ]; then
  # The browser tests share nothing with ctest's (a build folder, a free port and a browser profile of
  # their own), so they run alongside; their output follows ctest's. In a session of their own they
  # are ended with this script, also when it is interrupted.
  web_log=build/web-test.log
  setsid web/test.sh >"$web_log" 2>&1 &
  web=$!
  trap 'kill -- -"$web" 2>/dev/null || true' EXIT
fi
ctest --preset "$preset" || status=$?
if [ -n "${web:-}" ]; then
  if wait "$web"; then
    echo "web tests: passed (output in $web_log)"
  else
    cat "$web_log"
    echo "web tests: FAILED"
    status=1
  fi
fi
exit "$status"
