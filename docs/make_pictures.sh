#!/usr/bin/env bash
# Makes the README's pictures in docs/: the window's screens at 4:3 (drawn by
# build/tools/docs_screens from the programs on the tests' scripted device), the
# terminal version (xterm under a private Xvfb) and the browser page (headless
# Chromium). Needs a release build with its tests (./test.sh), the browser
# version in build-web/site and build-web/scorm (web/build.sh) and the packages of
# `tools/setup.sh docs`.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
compress() { pngtopnm "$1" | pnmtopng -compression 9 >"$2"; }

# The window: 640x480 as the window shows the 640x350 screen.
build/tools/docs_screens "$work"
for picture in title one_minute dcp_acu sensor_page; do compress "$work/$picture.png" "docs/$picture.png"; done

# The terminal: the title screen in an 80x25 xterm with 24-bit colour.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
xterm -geometry 80x25+0+0 -fa "DejaVu Sans Mono" -fs 12 -bg black -fg grey -xrm 'XTerm*directColor: true' \
  -e env VESK_MUTE=1 COLORTERM=truecolor build/bin/vesktut --terminal &
pids+=($!)
window=$(timeout 15 xdotool search --sync --onlyvisible --class xterm | head -n 1)
sleep 3  # the title screen is drawn and its clock has ticked
xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng -compression 9 >docs/terminal.png

# The browser: the page at the main menu.
node docs/tools/browser_picture.mjs build-web/site "$work/browser.png"
compress "$work/browser.png" docs/browser.png
# The resume panel of the SCORM package in a learning system.
node docs/tools/resume_picture.mjs build-web/scorm "$work/resume.png"
compress "$work/resume.png" docs/resume_panel.png
echo "docs/: $(cd docs && ls ./*.png | tr '\n' ' ')"
