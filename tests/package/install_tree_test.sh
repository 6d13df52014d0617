#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: both programs side by side, desktop
# entries, icon, metadata and man page valid and naming one another rightly.
#   install_tree_test.sh BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need man man-db

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >"$root/install.log" 2>&1 || { cat "$root/install.log"; fail "cmake --install"; }

id=org.vesk.Tutorial
for p in vesktut vesksup; do [ -x "$prefix/bin/$p" ] || fail "bin/$p is not installed"; done

apps=$prefix/share/applications
for entry in "$apps/$id.desktop" "$apps/$id.Terminal.desktop"; do
  [ -f "$entry" ] || fail "missing $entry"
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate $entry: $out"
  [ -z "$out" ] || fail "desktop-file-validate $entry: $out"
  grep -qx "Icon=$id" "$entry" || fail "$entry does not use the icon $id"
done
grep -qx 'Terminal=false' "$apps/$id.desktop" || fail "the window entry must not open a terminal"
grep -qx 'Exec=env VESK_DISPLAY=sdl vesktut' "$apps/$id.desktop" || fail "the window entry must ask for the window"
grep -qx 'Terminal=true' "$apps/$id.Terminal.desktop" || fail "the terminal entry must open a terminal"
grep -qx 'Exec=env VESK_DISPLAY=terminal vesktut' "$apps/$id.Terminal.desktop" ||
  fail "the terminal entry must ask for the terminal"

[ "$(png_size "$prefix/share/icons/hicolor/128x128/apps/$id.png")" = 128x128 ] || fail "the icon is not a 128x128 PNG"

meta=$prefix/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net "$meta" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<id>$id</id>" "$meta" || fail "metainfo id is not $id"
for launchable in $(grep -o '<launchable type="desktop-id">[^<]*' "$meta" | sed 's/.*>//'); do
  [ -f "$apps/$launchable" ] || fail "metainfo launches $launchable, which is not installed"
done
version=$(grep -o '<release version="[^"]*"' "$meta" | sed 's/.*="//; s/"//')
[ -n "$version" ] || fail "metainfo names no release"

man6=$prefix/share/man/man6
[ "$(readlink "$man6/vesksup.6.gz")" = vesktut.6.gz ] || fail "vesksup.6.gz is not a link to vesktut.6.gz"
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man6/vesksup.6.gz" 2>"$root/man.err") || fail "man cannot show the page"
[ ! -s "$root/man.err" ] || fail "man page warnings: $(cat "$root/man.err")"
grep -q "^VESKTUT(6)" <<<"$page" || fail "the page is not vesktut(6)"
grep -q "VESK tutorial $version" <<<"$page" || fail "the man page does not carry the version $version"

# --help and the man page describe the same settings.
help=$(answer "$prefix/bin/vesktut" --help) || fail "vesktut --help failed"
[ "$(vesk_variables <<<"$help")" = "$(vesk_variables <<<"$page")" ] ||
  fail "--help and the man page name different VESK_ variables: $(vesk_variables <<<"$help" | tr '\n' ' ')/ $(vesk_variables <<<"$page" | tr '\n' ' ')"
echo "install tree: ok ($version)"
