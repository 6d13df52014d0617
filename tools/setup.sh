#!/usr/bin/env bash
# Installs the Debian packages that are missing for what is asked:
#   tools/setup.sh         building and running the tutorial
#   tools/setup.sh web     ... and the browser version
#   tools/setup.sh test    ... and every test
#   tools/setup.sh docs    ... and what docs/make_pictures.sh needs
set -euo pipefail
build=(cmake g++ make pkg-config libsdl2-dev libncurses-dev zlib1g-dev console-setup-linux console-data)
web=(emscripten nodejs)
test=(libgtest-dev libbenchmark-dev tmux xvfb xauth x11-apps python3 xdotool xterm ncurses-term
      dpkg-dev lintian desktop-file-utils appstream man-db strace chromium openbox
      twm icewm wmctrl x11-utils x11-xkb-utils libpipewire-0.3-0 screen locales
      clang libclang-rt-14-dev clang-format libxml2-utils)
docs=(netpbm fonts-dejavu-core)
# The Debian package (cpack -G DEB) reads its dependencies with dpkg-shlibdeps.
build+=(dpkg-dev)
case "${1:-}" in
  "") packages=("${build[@]}") ;;
  web) packages=("${build[@]}" "${web[@]}") ;;
  test) packages=("${build[@]}" "${web[@]}" "${test[@]}") ;;
  docs) packages=("${build[@]}" "${web[@]}" "${test[@]}" "${docs[@]}") ;;
  *) echo "usage: tools/setup.sh [web|test|docs]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# nodejs may come with its own npm; Debian's npm only where none is there.
if [ -n "${1:-}" ] && ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
