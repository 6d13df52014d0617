#!/usr/bin/env bash
# The Debian package from CPack passes lintian, Debian's package checker, with its
# pedantic and informational checks too (among them the hardening flags): no tag at
# all but the ones the package's lintian overrides justify.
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
TMPDIR=$work lintian --pedantic -I --fail-on error,warning,info,pedantic --tag-display-limit 0 "$deb" \
  >"$work/tags" 2>"$work/stderr"
status=$?
[ "$status" = 0 ] && [ ! -s "$work/tags" ] || fail "lintian (status $status):
$(cat "$work/tags" "$work/stderr")"
echo "lintian: ok ($(basename "$deb"))"
