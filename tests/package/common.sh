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

# Runs an installed program with options that must answer at once: no display to
# open a window on, no terminal input, and a time limit in case it starts instead.
answer() { env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$@" </dev/null; }

# The environment variables a text names, sorted, one a line.
vesk_variables() { grep -o 'VESK_[A-Z_]*' | sort -u; }

# Runs `program /?` in an 80x25 tmux terminal and prints the screen it leaves, then
# its exit status as the last line. The alternate screen is off so the last picture
# stays on the pane after the terminal is restored.
version_screen_in_tmux() {
  local program=$1 dir socket
  dir=$(mktemp -d)
  socket=vesk-package-$$
  printf 'set -g default-terminal xterm-256color\nset -wg alternate-screen off\n' >"$dir/tmux.conf"
  tmux -L "$socket" -f "$dir/tmux.conf" new-session -d -x 80 -y 25 \
    "env -u DISPLAY -u WAYLAND_DISPLAY VESK_DISPLAY=terminal '$program' '/?'; echo \$? >'$dir/status'; sleep 60"
  for _ in $(seq 100); do
    [ -s "$dir/status" ] && break
    sleep 0.1
  done
  tmux -L "$socket" capture-pane -p
  cat "$dir/status" 2>/dev/null || echo "no exit within 10 s"
  tmux -L "$socket" kill-server 2>/dev/null
  rm -rf "$dir"
}
