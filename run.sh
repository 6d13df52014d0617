#!/usr/bin/env bash
# Builds the tutorial (Release, in build-run/) and starts it; the arguments go to vesktut.
# VESK_DISPLAY=sdl or VESK_DISPLAY=terminal (or --window, --terminal) chooses the
# window or the terminal. The build's output goes to build-run/run-build.log and is
# shown only when the build fails. The folder holds just the two programs: build/ is
# the release preset's, with the tests, which a build of the programs alone would
# leave behind the sources.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  shift
  ./tools/setup.sh web
  exec web/serve.sh "$@"  # builds build-web/, serves it on 127.0.0.1 and prints the address
fi
./tools/setup.sh
build=build-run
mkdir -p "$build"
log=$build/run-build.log

# One line of progress: at once before the first build, and as soon as a later build
# compiles or links something (an up-to-date build stays silent).
if [ -x "$build/bin/vesktut" ] && [ -x "$build/bin/vesksup" ]; then
  note="Rebuilding the tutorial..."
else
  echo "Building the tutorial (first run only)..."
  note=""
fi
progress() {
  awk -v note="$note" '
    note != "" && /(Building|Linking) / { print note > "/dev/stderr"; note = "" }
    { print; fflush() }'
}
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF &&
  cmake --build "$build" -j "$(nproc)" --target vesktut vesksup; } 2>&1 | progress >"$log"; then
  cat "$log" >&2
  echo "The build failed (its output is above, and in $log)." >&2
  exit 1
fi
exec "$build/bin/vesktut" "$@"
