#!/usr/bin/env bash
# The Debian package from CPack passes lintian, Debian's package checker, without
# an error or a warning (informational notes are allowed).
#   lintian_test.sh BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1
need lintian lintian
need dpkg-shlibdeps dpkg-dev

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$(make_deb "$build" "$work") || exit 1

# lintian warns on stderr that it runs as root; only its tags count. Its cache
# files (mldbm-elf-*) stay behind in TMPDIR: give it the work folder.
TMPDIR=$work lintian --fail-on error,warning --no-tag-display-limit "$deb" >"$work/tags" 2>"$work/stderr"
status=$?
problems=$(grep -E '^(E|W): ' "$work/tags")
[ "$status" = 0 ] && [ -z "$problems" ] || fail "lintian (status $status):
$(cat "$work/tags" "$work/stderr")"
echo "lintian: ok ($(basename "$deb"); $(grep -c '^I: ' "$work/tags") informational notes)"
