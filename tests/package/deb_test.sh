#!/usr/bin/env bash
# The Debian package from CPack: its control data, an install with dpkg, the
# installed programs (--help, --version, and the version screen of `vesktut /?`
# through the terminal host in an 80x25 tmux), and a removal that leaves nothing.
# Package tests of other build folders on this machine install the same package:
# a lock on dpkg's own folder (flock, which dpkg itself does not use) keeps them
# from overlapping and leaves no file behind.
#   deb_test.sh BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1
package=vesk-tutorial

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v dpkg >/dev/null || skip "no dpkg on this system"
need dpkg-shlibdeps dpkg-dev
need tmux tmux
need flock util-linux

work=$(mktemp -d)
installed=no
cleanup() {
  [ "$installed" = yes ] && dpkg --purge "$package" >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
deb=$(make_deb "$build" "$work") || exit 1

exec 9</var/lib/dpkg
flock -w 250 9 || fail "another package test held the lock on /var/lib/dpkg for over 250 s"
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' &&
  skip "$package is installed on this machine already; this test does not replace it"

# dpkg waits for nobody: try again while another dpkg or apt holds its lock.
dpkg_retrying() {
  local out
  for _ in $(seq 60); do
    out=$(dpkg "$@" 2>&1) && return 0
    grep -qi 'lock' <<<"$out" || { echo "$out" >&2; return 1; }
    sleep 2
  done
  echo "$out" >&2
  return 1
}

[ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "the package is not named $package"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libc6 libtinfo6; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

dpkg_retrying -i "$deb" || fail "dpkg -i"
installed=yes
dpkg-query -W -f='${Status}' "$package" | grep -q 'install ok installed' || fail "dpkg does not list $package as installed"

for p in vesktut vesksup; do
  [ "$(command -v "$p")" = "/usr/bin/$p" ] || fail "$p is not found at /usr/bin/$p"
  out=$(answer "/usr/bin/$p" --version) || fail "$p --version exited $?"
  [ "$out" = "$p (VESK tutorial) $version" ] || fail "$p --version printed: $out"
done
out=$(answer /usr/bin/vesktut --help) || fail "vesktut --help exited $?"
[ "$(head -n 1 <<<"$out")" = "Usage: vesktut [--window | --terminal] [/?]" ] ||
  fail "vesktut --help begins: $(head -n 1 <<<"$out")"
expect_version_screen "vesktut --terminal /?" "$(screen_in_tmux /usr/bin/vesktut --terminal '/?')"

dpkg -L "$package" >"$work/files" || fail "dpkg -L"
dpkg_retrying --purge "$package" || fail "dpkg --purge"
installed=no
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' && fail "$package is still listed after removal"
left=""
while read -r path; do
  [ -d "$path" ] && continue  # shared folders such as /usr/bin stay
  [ -e "$path" ] || [ -L "$path" ] && left+=" $path"
done <"$work/files"
[ -z "$left" ] || fail "left behind after removal:$left"
echo "deb: ok ($package $version; Depends: $depends)"
