#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: both programs side by side, desktop
# entries, icon, metadata, man page and copyright valid and naming one another
# rightly, and the installed program's command line: the options it answers and
# the display switches.
#   install_tree_test.sh BUILD_DIR
set -uo pipefail
. "$(dirname "$0")/common.sh"
build=$1
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need man man-db
need tmux tmux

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
grep -qx 'Exec=vesktut --window' "$apps/$id.desktop" || fail "the window entry must ask for the window"
grep -qx "StartupWMClass=$id" "$apps/$id.desktop" || fail "the window entry does not name the window's class $id"
grep -qx 'Terminal=true' "$apps/$id.Terminal.desktop" || fail "the terminal entry must open a terminal"
grep -qx 'Exec=vesktut --terminal' "$apps/$id.Terminal.desktop" || fail "the terminal entry must ask for the terminal"

[ "$(png_size "$prefix/share/icons/hicolor/128x128/apps/$id.png")" = 128x128 ] || fail "the icon is not a 128x128 PNG"

meta=$prefix/share/metainfo/$id.metainfo.xml
doc=$prefix/share/doc/vesk-tutorial
out=$(appstreamcli validate --no-net --strict "$meta" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<id>$id</id>" "$meta" || fail "metainfo id is not $id"
grep -qF "<project_license>$(sed -n "s/^License: //p" "$doc/copyright" | head -n 1)</project_license>" "$meta" ||
  fail "metainfo does not give the licence of the copyright file"
for launchable in $(grep -o '<launchable type="desktop-id">[^<]*' "$meta" | sed 's/.*>//'); do
  [ -f "$apps/$launchable" ] || fail "metainfo launches $launchable, which is not installed"
done
version=$(grep -o '<release version="[^"]*"' "$meta" | sed 's/.*="//; s/"//')
[ -n "$version" ] || fail "metainfo names no release"

# Both pages as `man 1 vesktut` and `man 1 vesksup` find them in the installed tree.
man1=$prefix/share/man/man1
[ "$(readlink "$man1/vesksup.1.gz")" = vesktut.1.gz ] || fail "vesksup.1.gz is not a link to vesktut.1.gz"
for p in vesktut vesksup; do
  page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -M "$prefix/share/man" 1 "$p" 2>"$root/man.err") ||
    fail "man 1 $p cannot show the page"
  [ ! -s "$root/man.err" ] || fail "man 1 $p warnings: $(cat "$root/man.err")"
  grep -q "^VESKTUT(1)" <<<"$page" || fail "man 1 $p is not vesktut(1)"
done
grep -q "VESK tutorial $version" <<<"$page" || fail "the man page does not carry the version $version"

head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
[ "$(gzip -dc "$doc/changelog.gz" | head -n 1 | sed 's/.*(\(.*\)).*/\1/')" = "$version" ] ||
  fail "the changelog does not begin with the version $version"

# The command line: the options answered at once, with their output and status.
vesktut=$prefix/bin/vesktut
help=$(answer "$vesktut" --help) || fail "vesktut --help exited $?"
[ "$(head -n 1 <<<"$help")" = "Usage: vesktut [--window | --terminal] [/?]" ] || fail "vesktut --help begins: $(head -n 1 <<<"$help")"
out=$(answer "$vesktut" -h) || fail "vesktut -h exited $?"
[ "$out" = "$help" ] || fail "vesktut -h printed something else than --help: $(head -n 1 <<<"$out")"
out=$(answer "$prefix/bin/vesksup" --help | head -n 1)
[ "$out" = "Usage: vesksup [--window | --terminal]" ] || fail "vesksup --help begins: $out"
out=$(answer "$vesktut" --version) || fail "vesktut --version exited $?"
[ "$out" = "vesktut (VESK tutorial) $version" ] || fail "vesktut --version printed: $out"
out=$(answer "$vesktut" --x 2>"$root/err")
status=$?
[ "$status" = 2 ] || fail "vesktut --x exited $status"
[ -z "$out" ] || fail "vesktut --x printed on standard output: $out"
[ "$(cat "$root/err")" = "vesktut: unknown option '--x'
$(head -n 2 <<<"$help")" ] || fail "vesktut --x printed on standard error: $(cat "$root/err")"

# The display switches: --window without a display is the no-EGA message with
# status 1; --terminal wins over VESK_DISPLAY=sdl; /? shows its screen, also after --help.
out=$(VESK_DISPLAY=terminal answer "$vesktut" --window '/?' 2>&1)
status=$?
[ "$status" = 1 ] || fail "vesktut --window /? without a display exited $status"
grep -q "requires EGA or better graphics" <<<"$out" || fail "vesktut --window /? without a display printed: $out"
expect_version_screen "vesktut --terminal /? under VESK_DISPLAY=sdl" \
  "$(screen_in_tmux env VESK_DISPLAY=sdl "$vesktut" --terminal '/?')"
expect_version_screen "vesktut --help /?" "$(screen_in_tmux env -u VESK_DISPLAY "$vesktut" --help '/?')"

# --help and the man page describe the same settings.
[ "$(vesk_variables <<<"$help")" = "$(vesk_variables <<<"$page")" ] ||
  fail "--help and the man page name different VESK_ variables: $(vesk_variables <<<"$help" | tr '\n' ' ')/ $(vesk_variables <<<"$page" | tr '\n' ' ')"
echo "install tree: ok ($version)"
