#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-perf/) and runs every one; prints one table:
# goal, limit, measured, pass or miss, where most goals are a ratio to a floor measured in
# the same run (a bare process, program or page doing the least of the same work). The full
# output, with the load average after each benchmark, goes to build-perf/bench/log.txt.
#
#   bench/run.sh                      everything (about 15 minutes; the terminal-bytes walks go
#                                     beside the rest), the browser page too where it can be built
#   VESK_BENCH_REPEATS=1 bench/run.sh one 10 s measurement per idle place instead of three
#   VESK_BENCH_DISPLAY=:71            the X display for the window benchmark; an Xvfb of our
#                                     own is started there when none answers
#   VESK_BENCH_JOBS=6                 build with this many jobs (default: every core)
# Benchmarks report; they never fail: the script ends with 0 whatever was measured.
set -uo pipefail
cd "$(dirname "$0")/.."
build=build-perf
display=${VESK_BENCH_DISPLAY:-:71}

# What the benchmarks need beyond the tutorial's own build: the test library (the roads are
# planned on the scripted device), ncurses for the comparison (and its terminfo entry for 24-bit
# colour), Xvfb and the XTest and DAMAGE libraries for the window, a sound server to play into
# (a null sink), and a DOS emulator with an
# assembler for the yardstick of the idle figures.
./tools/setup.sh >/dev/null || echo "bench/run.sh: tools/setup.sh failed; going on" >&2
missing=()
for p in libgtest-dev libncurses-dev ncurses-term libxtst-dev libxdamage-dev xvfb x11-utils dosbox nasm pulseaudio; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    >/dev/null || echo "bench/run.sh: could not install ${missing[*]}" >&2
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 0
# Only what the benchmarks run: the two programs and the benchmarks themselves.
targets=(vesktut vesksup)
for source in bench/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" -j "${VESK_BENCH_JOBS:-$(nproc)}" --target "${targets[@]}" >"$build/bench-build.log" 2>&1 ||
  echo "bench/run.sh: some benchmarks did not build (see $build/bench-build.log)" >&2

xvfb_pid=
if ! DISPLAY=$display xdpyinfo >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; [ -n "${economy_pid:-}" ] && kill "$economy_pid" 2>/dev/null' EXIT

log=$build/bench/log.txt
mkdir -p "$build/bench"
{
  echo "started $(date -u '+%Y-%m-%d %H:%M:%S') UTC on $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "commit $(git rev-parse --short HEAD 2>/dev/null) with $(git status --porcelain 2>/dev/null | wc -l) files changed or new"
} >"$log"
# The terminal-bytes walks take the whole road in real time (several minutes, at little CPU): they
# run beside the other benchmarks, and their figures join the log when they are done.
economy_log=$build/bench/output_economy.txt
economy_pid=
if [ -x "$build/bench/output_economy" ]; then
  "$build/bench/output_economy" >"$economy_log" 2>&1 &
  economy_pid=$!
fi
for bench in raster_frame terminal_host window_host dos_anchor; do
  [ -x "$build/bench/$bench" ] || { echo "== $bench: not built" >>"$log"; continue; }
  echo "== $bench" >>"$log"
  if [ "$bench" = window_host ] || [ "$bench" = dos_anchor ]; then
    DISPLAY=$display "$build/bench/$bench" >>"$log" 2>&1
  else
    "$build/bench/$bench" >>"$log" 2>&1
  fi
  echo "   load average $(cut -d' ' -f1-3 /proc/loadavg)" >>"$log"
done
# The browser page, when it can be built here (emscripten, node and chromium, as for the browser
# tests): its modules' sizes, its first frame and hand-over, and its cost at rest beside a bare page
# woken as often (the floor), at the same waits as the native hosts.
echo "== page" >>"$log"
if command -v emcc >/dev/null && command -v node >/dev/null && command -v chromium >/dev/null &&
  ./web/build.sh --site >"$build/bench-web-build.log" 2>&1; then
  site=${VESK_WEB_BUILD:-build-web}/site
  for program in vesktut vesksup; do
    files=${VESK_WEB_BUILD:-build-web}/files # the build's files, as in its folder of the site
    bytes=$(($(gzip -9 -c "$files/$program.wasm" | wc -c) + $(gzip -9 -c "$files/$program.js" | wc -c)))
    echo "RESULT|page, $program module and its glue, gzip -9|400 KB|$(awk -v b="$bytes" 'BEGIN { printf "%.1f KB", b / 1024 }')|$([ "$bytes" -lt 409600 ] && echo pass || echo MISS)" >>"$log"
  done
  timing=$(NODE_PATH=web/node_modules node web/test/page_timing.mjs "$site" 10 2>>"$log")
  wakeups=$(NODE_PATH=web/node_modules node web/test/page_wakeups.mjs "$site" 10 2>>"$log")
  echo "$timing" >>"$log"
  echo "$wakeups" >>"$log"
  node -e '
    const t = JSON.parse(process.argv[1]);
    const ms = (s) => `${s.median.toFixed(0)} ms median (first ${s.first.toFixed(0)}, max ${s.max.toFixed(0)})`;
    // A goal set as a ratio to its floor, measured in the same run.
    const ratio = (goal, limit, measured, floor, unit, digits) => {
      const r = measured / floor;
      console.log(`RESULT|${goal}|${limit}x the floor|${measured.toFixed(digits)} ${unit}, floor ${floor.toFixed(digits)} ${unit}: ${r.toFixed(2)}x|${floor > 0 && r <= limit ? "pass" : "MISS"}`);
    };
    ratio(`page, load to first frame, cold (headless Chromium, median of ${t.loads} loads), against a page that fetches and compiles the module and puts one picture`, 2, t.firstFrame.median, t.floorFrame.median, "ms", 0);
    console.log(`RESULT|page, hand-over to the other program'"'"'s frame|reported|${ms(t.handover)}|-`);
    const w = JSON.parse(process.argv[2]);
    for (const [wait, m] of Object.entries(w)) {
      if (wait === "seconds") continue;
      const { total, ...by } = m.wakeups;
      const sources = Object.entries(by).map(([k, v]) => `${k} ${v}`).join(", ") || "none";
      ratio(`page, at rest, whole renderer (every thread), ${wait}, against a bare worker waking and drawing as often`, 1.2, m.renderer, m.workerFloor, "%", 3);
      ratio(`page, at rest, whole renderer (every thread), ${wait}, against a bare timer page waking as often`, 1.5, m.renderer, m.timerFloor, "%", 3);
      const threads = Object.entries(m.threads).sort((a, b) => b[1] - a[1]).map(([k, v]) => `${k} ${v.toFixed(3)}`).join(", ");
      console.log(`RESULT|page, at rest, renderer by thread, ${wait}|reported|${threads || "none"} %|-`);
      console.log(`RESULT|page, timer wake-ups, ${wait}|reported|${total} /s (${sources}), ${m.frames} pictures put /s; timer floor ${m.floorWakeups} /s|-`);
      console.log(`RESULT|page, whole browser (every process), ${wait}|reported|${m.browser.toFixed(3)} %|-`);
    }' "$timing" "$wakeups" >>"$log" 2>&1
  echo "   load average $(cut -d' ' -f1-3 /proc/loadavg)" >>"$log"
else
  echo "page: not measured (no emscripten, node or chromium, or the page did not build: see $build/bench-web-build.log)" >>"$log"
fi
echo "== output_economy" >>"$log"
if [ -n "$economy_pid" ]; then
  wait "$economy_pid"
  cat "$economy_log" >>"$log"
else
  echo "output_economy: not built" >>"$log"
fi
echo "ended $(date -u '+%H:%M:%S') UTC; load average $(cut -d' ' -f1-3 /proc/loadavg)" >>"$log"

grep -v '^RESULT|' "$log"
echo
{
  echo "goal|limit|measured|pass/miss"
  grep '^RESULT|' "$log" | cut -d'|' -f2-
} | column -t -s '|'
exit 0
