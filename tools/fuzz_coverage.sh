#!/usr/bin/env bash
# The coverage each fuzz target reached in the last fuzz run of a build folder, from libFuzzer's
# last status line in ctest's log: a target that links code it cannot see (no coverage counters)
# shows as a small figure beside many runs.
#   fuzz_coverage.sh BUILD_DIR
set -euo pipefail
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || { echo "no test log in $1" >&2; exit 1; }
awk '
  /^[0-9]+\/[0-9]+ Test: fuzz_/ { name = $3 }
  name != "" && /^#[0-9]+.* cov: [0-9]+/ {
    runs[name] = substr($1, 2)
    for (i = 2; i < NF; ++i) if ($i == "cov:") cov[name] = $(i + 1)
  }
  END {
    printf "%-24s %10s %12s\n", "fuzz target", "coverage", "runs"
    for (n in cov) printf "%-24s %10d %12d\n", n, cov[n], runs[n] | "sort"
  }' "$log"
