#!/usr/bin/env bash
# `cmake --install` after a build of just the two programs, as ./run.sh builds
# them: a fresh build folder without tests, then the install tree test on it.
#   programs_only_test.sh SOURCE_DIR
set -uo pipefail
here=$(dirname "$0")
. "$here/common.sh"
source_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{ cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF &&
  cmake --build "$work/build" -j "$(nproc)" --target vesktut vesksup; } >"$work/build.log" 2>&1 ||
  { cat "$work/build.log"; fail "building the two programs"; }
bash "$here/install_tree_test.sh" "$work/build" || fail "the install tree of a build of just the programs"
