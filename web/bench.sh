#!/usr/bin/env bash
# Size and speed of the browser version: the gzip-compressed size of each module
# with its glue, the time from page load to the first frame in headless
# Chromium, and the page's timer wake-ups a second at four waits, by who asked
# for them. Prints tables; reports figures, never fails on them.
set -euo pipefail
web=$(cd "$(dirname "$0")" && pwd)
build=${VESK_WEB_BUILD:-$(dirname "$web")/build-web}
"$web/build.sh" --site >/dev/null
site=$build/site
files=$build/files # the build's files, as in its folder of the site
gz() { gzip -9 -c "$1" | wc -c; }
kb() { awk -v b="$1" 'BEGIN { printf "%.1f KB", b / 1024 }'; }

printf '%-28s %12s %12s %12s\n' "module" "wasm (gz)" "glue (gz)" "total (gz)"
for program in vesktut vesksup; do
  wasm=$(gz "$files/$program.wasm")
  glue=$(gz "$files/$program.js")
  printf '%-28s %12s %12s %12s\n' "$program" "$(kb "$wasm")" "$(kb "$glue")" "$(kb $((wasm + glue)))"
done
page=0
for file in index.html sw.js manifest.webmanifest; do
  page=$((page + $(gz "$site/$file")))
done
for file in page.js keys.js screen_text.js program_runner.js program_worker.js page.css; do
  page=$((page + $(gz "$files/$file")))
done
printf '%-28s %12s %12s %12s\n' "page (html, js, css, sw)" "" "" "$(kb "$page")"
echo "goal: under 400 KB for each module with its glue"
echo

timing=$(NODE_PATH="$web/node_modules" node "$web/test/page_timing.mjs" "$site" "${VESK_BENCH_LOADS:-10}")
field() { node -e 'const t = JSON.parse(process.argv[1]); console.log(process.argv[2].split(".").reduce((o, k) => o[k], t).toFixed(0))' "$timing" "$1"; }
loads=$(field loads)
printf '%-34s %10s %10s %10s\n' "headless Chromium, $loads loads" "first" "median" "max"
printf '%-34s %10s %10s %10s\n' "page load to first frame, cold" "$(field firstFrame.first) ms" "$(field firstFrame.median) ms" "$(field firstFrame.max) ms"
printf '%-34s %10s %10s %10s\n' "floor: compile module, one picture" "$(field floorFrame.first) ms" "$(field floorFrame.median) ms" "$(field floorFrame.max) ms"
printf '%-34s %10s %10s %10s\n' "hand-over to the other's frame" "$(field handover.first) ms" "$(field handover.median) ms" "$(field handover.max) ms"
echo "goal: first frame within 2x the floor"
echo

wakeups=$(NODE_PATH="$web/node_modules" node "$web/test/page_wakeups.mjs" "$site" "${VESK_BENCH_IDLE_S:-5}")
node -e '
  const w = JSON.parse(process.argv[1]);
  console.log(`${"timer wake-ups a second, headless Chromium".padEnd(46)} ${"total".padStart(6)}  by source`);
  for (const [wait, m] of Object.entries(w)) {
    if (wait === "seconds") continue;
    const { total, ...by } = m.wakeups;
    const sources = Object.entries(by).map(([k, v]) => `${k} ${v}`).join(", ") || "none";
    console.log(`${wait.padEnd(46)} ${String(total).padStart(6)}  ${sources}`);
  }' "$wakeups"
