# Helpers for the package tests (sourced).
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
need() { command -v "$1" >/dev/null || fail "$1 is missing (install the package $2)"; }

# Width and height of a PNG file, from its header.
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "not a PNG"; return; }
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  echo "${w}x${h}"
}

# $1 seconds of a deadline, times VESK_TEST_PATIENCE (default 1), as the other tests have it.
patient() { awk -v s="$1" -v p="${VESK_TEST_PATIENCE:-1}" 'BEGIN { if (p + 0 < 1) p = 1; print s * p }'; }

# Runs an installed program with options that must answer at once: no display to
# open a window on, no terminal input, and a time limit in case it starts instead.
answer() { env -u DISPLAY -u WAYLAND_DISPLAY timeout "$(patient 10)" "$@" </dev/null; }

# The environment variables a text names, sorted, one a line.
vesk_variables() { grep -o 'VESK_[A-Z_]*' | sort -u; }

# Runs a command line (the words given) in an 80x25 tmux terminal without a display
# and prints the screen it leaves, then its exit status as the last line. The
# alternate screen is off so the last picture stays on the pane after the terminal
# is restored. A guard ends the tmux server and removes its folder should this
# script be killed meanwhile.
screen_in_tmux() {
  local dir command guard end
  dir=$(mktemp -d)
  printf -v command '%q ' "$@"
  printf 'set -g default-terminal xterm-256color\nset -wg alternate-screen off\n' >"$dir/tmux.conf"
  exec {guard}> >(exec python3 "$(dirname "${BASH_SOURCE[0]}")/../e2e/guard.py" >/dev/null 2>&1)
  printf 'tmux %s\nfolder %s\n' "$dir/socket" "$dir" >&"$guard"
  tmux -S "$dir/socket" -f "$dir/tmux.conf" new-session -d -x 80 -y 25 {guard}>&- \
    "env -u DISPLAY -u WAYLAND_DISPLAY $command; echo \$? >'$dir/status'; sleep 60"
  end=$(($(date +%s) + $(patient 10 | cut -d. -f1) + 1))
  until [ -s "$dir/status" ] || [ "$(date +%s)" -ge "$end" ]; do sleep 0.1; done
  tmux -S "$dir/socket" capture-pane -p
  cat "$dir/status" 2>/dev/null || echo "no exit within $(patient 10) s"
  tmux -S "$dir/socket" kill-server 2>/dev/null
  exec {guard}>&-
  rm -rf "$dir"
}

# Checks that a screen from screen_in_tmux is the version screen of `vesktut /?`
# and that the program ended with status 0; `what` names the run in a failure.
expect_version_screen() {
  local what=$1 screen=$2 status
  status=$(tail -n 1 <<<"$screen")
  [ "$status" = 0 ] || fail "$what ended with: $status"
  row() { sed -n "${1}p" <<<"$screen" | sed 's/ *$//'; }
  [ "$(row 1)" = "VESKTUT v2.6 Revision 1" ] || fail "$what: row 1 of the version screen: '$(row 1)'"
  [ "$(row 2)" = "Computer based tutorial for VESK" ] || fail "$what: row 2 of the version screen: '$(row 2)'"
  [ "$(row 3)" = "" ] || fail "$what: row 3 of the version screen: '$(row 3)'"
  [ "$(row 7)" = "Thank you for your support...." ] || fail "$what: row 7 of the version screen: '$(row 7)'"
}

# Makes the Debian package with CPack from the build folder $1 in the folder $2 and
# prints its path.
make_deb() {
  local build=$1 out=$2 debs
  cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; fail "cpack"; }
  debs=("$out"/*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
  echo "${debs[0]}"
}
