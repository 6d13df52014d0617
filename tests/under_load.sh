#!/usr/bin/env bash
# Runs the whole suite (./test.sh, its arguments passed on) with the machine loaded to twice its
# cores (stress-ng --cpu, from Debian, installed when missing), then lists each failure: ctest's
# failed tests and the browser tests that failed. stress-ng is ended with this script, also when it
# fails or is interrupted. The suite's output goes to build/under-load.log.
#   tests/under_load.sh                 load 2 x nproc
#   VESK_LOAD_CPUS=N tests/under_load.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v stress-ng >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends stress-ng
fi
cpus=${VESK_LOAD_CPUS:-$((2 * $(nproc)))}
mkdir -p build
log=build/under-load.log
# Bounded in any case: two hours is far beyond the suite's time under load.
stress-ng --cpu "$cpus" --timeout 7200 --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM HUP
echo "under load: stress-ng --cpu $cpus beside ./test.sh $* (output in $log)"
began=$(date +%s)
status=0
# In the background, so that a signal to this script ends stress-ng at once (the traps above).
./test.sh "$@" >"$log" 2>&1 &
wait $! || status=$?
took=$(($(date +%s) - began))
read -r load1 _ </proc/loadavg
echo "took $((took / 60)) min $((took % 60)) s; load average at the end $load1"
# ctest's list of failures, and node's failed tests with the first line of their error from the browser
# tests' log (a suite that failed is listed after its tests).
sed -n '/The following tests FAILED:/,/^Errors while running CTest/p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true
if [ -f build/web-test.log ]; then
  awk '/^[[:space:]]*not ok / { sub(/^[[:space:]]*/, ""); print "  web: " $0; want = 1; next }
    want && /^[[:space:]]*error: / {
      line = $0; sub(/^[[:space:]]*error: /, "", line)
      if (line == "|-") { getline; line = $0; sub(/^[[:space:]]*/, "", line) }
      print "       " line; want = 0
    }' build/web-test.log
fi
grep -E '^web tests: |tests passed, ' "$log" || true
if [ "$status" -eq 0 ]; then echo "under load: passed"; else echo "under load: FAILED (status $status)"; fi
exit "$status"
