// The page at rest in headless Chromium, at four waits: the title screen (blink
// and alarm), the About screen's ENTER prompt (no clock, nothing blinking), the
// main menu, and an ENTER prompt of section 2 on the one-minute screen (the clock
// line ticks). At each: the timer wake-ups, by who asked for them (the programs'
// waits and the blink timer, counted by the program worker, and every timer of the
// page's own), with the whole browser's share of a core (every process and
// thread); then, with the counting off, the share of a core that the page's
// renderer takes, every thread of it (main thread, program worker, compositor and
// the rest, schedstat from /proc/PID/task/*), and beside it over the same seconds
// that of the renderers of two floors, each the only page of a browser of its own
// started the same way: a bare page that only wakes on a timer as often a second as
// the programs and the page did, and a bare page whose worker wakes as often as the
// programs did and puts a picture (one character cell) on a canvas handed over to
// it as often as they put one: what the browser itself spends on those wake-ups
// and frames.
// Before each wait the garbage of the walk there is collected: the benchmark's own
// polling of the screen's text makes more of it than a trainee's page would.
// VESK_PROFILE=1 also traces each wait (devtools.timeline, toplevel) and prints to
// stderr where the main thread's time went, by trace event.
// Needs Linux's /proc. Prints one JSON line: node page_wakeups.mjs <site> [seconds]
import { readFileSync, readdirSync } from "node:fs";
import { openBrowser } from "./browser.mjs";
import { countTimers } from "./timer_counts.mjs";

const [site, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 5);
const profile = !!process.env.VESK_PROFILE;

const read = (path) => {
  try {
    return readFileSync(path, "utf8");
  } catch {
    return ""; // ended meanwhile
  }
};
const parentOf = (pid) => {
  const stat = read(`/proc/${pid}/stat`);
  return stat ? Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) : -1;
};
const processes = () => readdirSync("/proc").filter((d) => /^\d+$/.test(d)).map(Number);
// The processes below `root` (not itself).
const descendants = (root) => {
  const parents = new Map(processes().map((pid) => [pid, parentOf(pid)]));
  const ours = new Set([root]);
  for (let grown = true; grown; ) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (!ours.has(pid) && ours.has(parent)) {
        ours.add(pid);
        grown = true;
      }
    }
  }
  ours.delete(root);
  return [...ours];
};
// Each thread of the processes `pids`: whether it is the process's main thread, its name and its
// CPU time in seconds so far.
const threadsOf = (pids) =>
  pids.flatMap((pid) => {
    let tids = [];
    try {
      tids = readdirSync(`/proc/${pid}/task`);
    } catch {
      // ended meanwhile
    }
    return tids.map((tid) => ({
      main: Number(tid) === pid,
      name: read(`/proc/${pid}/task/${tid}/comm`).trim(),
      seconds: Number(read(`/proc/${pid}/task/${tid}/schedstat`).split(" ")[0] || 0) / 1e9,
    }));
  });
const sum = (threads) => threads.reduce((total, t) => total + t.seconds, 0);

// A browser started as every other (browser.mjs), with its processes: the browser's own process
// is this process's child that came with it.
const ownChildren = () => new Set(processes().filter((pid) => parentOf(pid) === process.pid));
const startBrowser = async () => {
  const before = ownChildren();
  const browser = await openBrowser(site);
  const roots = [...ownChildren()].filter((pid) => !before.has(pid));
  browser.processes = () => roots.flatMap((root) => [root, ...descendants(root)]);
  // Its renderers (a spare one that shows nothing costs next to nothing and is counted too).
  browser.renderers = () => browser.processes().filter((pid) => read(`/proc/${pid}/cmdline`).includes("--type=renderer"));
  return browser;
};

// CPU seconds so far of each named measure: { name: () => seconds }.
const cpuTimes = (measures) => Object.fromEntries(Object.entries(measures).map(([name, f]) => [name, f()]));
// The share of a core each measure took over `ms`.
const shares = async (measures, ms) => {
  const from = cpuTimes(measures);
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, ms));
  const to = cpuTimes(measures);
  const elapsed = (Date.now() - start) / 1000;
  return Object.fromEntries(Object.keys(measures).map((name) => [name, Number(((100 * (to[name] - from[name])) / elapsed).toFixed(4))]));
};

// The floor's worker: woken by a timer `hz` times a second, it puts a rectangle of one character
// cell on a canvas of the tutorial's size, handed over to it, `fps` times a second.
const FLOOR_WORKER = `onmessage = ({ data: { canvas, hz, fps } }) => {
  const context = canvas.getContext("2d", { alpha: false });
  const image = new ImageData(640, 350);
  const pixels = new Uint32Array(image.data.buffer);
  let due = 0;
  let phase = 0;
  const tick = () => {
    due += fps / hz;
    if (due >= 1) {
      due -= 1;
      phase ^= 1;
      for (let y = 0; y < 14; ++y) pixels.fill(phase ? 0xffffffff : 0xff000000, y * 640, y * 640 + 8);
      context.putImageData(image, 0, 0, 0, 0, 8, 14);
    }
    setTimeout(tick, 1000 / hz);
  };
  if (hz > 0) tick();
};`;

// Runs `wait` (ms) under a trace and prints the trace events' own time by name, the longest first.
const traced = async (cdp, wait, name) => {
  const events = [];
  const collect = ({ value }) => events.push(...value);
  cdp.on("Tracing.dataCollected", collect);
  const done = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.start", { categories: "devtools.timeline,toplevel,v8.execute", transferMode: "ReportEvents" });
  await new Promise((resolve) => setTimeout(resolve, wait));
  await cdp.send("Tracing.end");
  await done;
  cdp.off("Tracing.dataCollected", collect);
  // The page's main thread: the renderer main thread that ran the page's timers (the floor's is another).
  const fired = events.find((e) => e.name === "TimerFire" && e.args?.data?.frame);
  const byName = {};
  for (const e of events) {
    if (e.ph !== "X" || !fired || e.tid !== fired.tid || e.pid !== fired.pid) continue;
    byName[e.name] = byName[e.name] || { ms: 0, n: 0 };
    byName[e.name].ms += (e.dur || 0) / 1000;
    byName[e.name].n += 1;
  }
  const lines = Object.entries(byName)
    .sort((a, b) => b[1].ms - a[1].ms)
    .slice(0, 14)
    .map(([k, v]) => `  ${k}: ${v.ms.toFixed(2)} ms in ${v.n}`);
  console.error(`${name}, ${wait / 1000} s traced:\n${lines.join("\n")}`);
};

// The floors, each the only page of its browser: its timer, its worker and its canvas started
// by `start` with the rates of one place, stopped by `stop`.
const FLOOR_PAGE = `<!DOCTYPE html><title>floor</title><body><script>
window.start = ({ hz, workerHz, fps, code }) => {
  window.ticks = 0;
  const tick = () => {
    window.ticks += 1;
    window.timer = setTimeout(tick, 1000 / hz);
  };
  if (hz > 0) tick();
  if (code === null) return;
  const canvas = document.createElement("canvas");
  canvas.width = 640;
  canvas.height = 350;
  document.body.replaceChildren(canvas);
  const offscreen = canvas.transferControlToOffscreen();
  window.worker = new Worker(URL.createObjectURL(new Blob([code], { type: "text/javascript" })));
  window.worker.postMessage({ canvas: offscreen, hz: workerHz, fps }, [offscreen]);
};
window.stop = () => {
  clearTimeout(window.timer);
  if (window.worker) window.worker.terminate();
  window.worker = null;
  document.body.replaceChildren();
};
</script>`;
const floorPage = async (browser) => {
  const page = await browser.context.newPage();
  await page.setContent(FLOOR_PAGE);
  return page;
};

const browser = await startBrowser();
const timerFloor = await startBrowser();
const workerFloor = await startBrowser();
const result = { seconds };
try {
  const page = await browser.context.newPage();
  await page.addInitScript(countTimers);
  const cdp = await page.context().newCDPSession(page);
  const timerPage = await floorPage(timerFloor);
  const workerPage = await floorPage(workerFloor);
  await page.bringToFront();

  const rows = () => page.evaluate(() => window.veskScreenText());
  const until = (test) => page.waitForFunction(test, null, { timeout: 20000, polling: 50 });
  const measure = async (name) => {
    const heap = await page.context().newCDPSession(page);
    await heap.send("HeapProfiler.collectGarbage");
    await heap.detach();
    // The screen settles, the program's key reads slow down to its clock (they keep the pace of
    // frames for the first half second with nothing new) and the speaker rests (4 s after its last
    // tone or the first key): 5 s.
    await page.waitForTimeout(5000);
    // First the wake-ups, counted by who asked for them, and the time of the whole browser (its
    // every process and thread: the audio's and the compositor's too).
    const counts = () =>
      page.evaluate(async () => {
        const { wakeups, frames } = await window.veskCounts();
        return { wakeups: { ...wakeups, ...window.veskTimerCounts() }, frames };
      });
    const before = await counts();
    const { browserShare } = await shares({ browserShare: () => sum(threadsOf(browser.processes())) }, seconds * 1000);
    const after = await counts();
    const perSecond = {};
    let total = 0;
    for (const [from, n] of Object.entries(after.wakeups)) {
      const d = (n - (before.wakeups[from] || 0)) / seconds;
      if (d > 0) perSecond[from] = Number(d.toFixed(2));
      total += d;
    }
    const programWakeups = total - (perSecond["page's own"] || 0);
    const frames = (after.frames - before.frames) / seconds;
    // Then the time, with the counting off, and over the same seconds that of the floors.
    await page.evaluate(() => window.veskCountTimers(false));
    await timerPage.evaluate((rates) => window.start(rates), { hz: total, workerHz: 0, fps: 0, code: null });
    await workerPage.evaluate((rates) => window.start(rates), { hz: 0, workerHz: programWakeups, fps: frames, code: FLOOR_WORKER });
    // The floors' workers compiled and their first garbage collected before they are measured.
    await page.waitForTimeout(4000);
    const ticksBefore = await timerPage.evaluate(() => window.ticks);
    const renderer = (b, thread = () => true) => () => sum(threadsOf(b.renderers()).filter(thread));
    // The page's renderer thread by thread too (by name; the main thread as "main"), for where its time goes.
    const names = new Set(threadsOf(browser.renderers()).map((t) => (t.main ? "main" : t.name)));
    const byThread = Object.fromEntries([...names].map((n) => [`thread ${n}`, renderer(browser, (t) => (t.main ? "main" : t.name) === n)]));
    const cpu = await shares(
      {
        renderer: renderer(browser),
        main: renderer(browser, (t) => t.main),
        worker: renderer(browser, (t) => t.name === "DedicatedWorker"),
        timerFloor: renderer(timerFloor),
        workerFloor: renderer(workerFloor),
        ...byThread,
      },
      seconds * 1000,
    );
    const threads = {};
    for (const key of Object.keys(byThread)) {
      if (cpu[key] > 0) threads[key.slice("thread ".length)] = cpu[key];
      delete cpu[key];
    }
    const floorWakeups = ((await timerPage.evaluate(() => window.ticks)) - ticksBefore) / seconds;
    await timerPage.evaluate(() => window.stop());
    await workerPage.evaluate(() => window.stop());
    if (profile) await traced(cdp, seconds * 1000, name);
    await page.evaluate(() => window.veskCountTimers(true));
    result[name] = {
      ...cpu,
      threads,
      frames: Number(frames.toFixed(2)),
      floorWakeups: Number(floorWakeups.toFixed(2)),
      browser: Number(browserShare.toFixed(3)),
      wakeups: { total: Number(total.toFixed(2)), ...perSecond },
    };
  };

  await page.goto(browser.url);
  await until(() => (window.veskScreenText()[22] || "").includes("Press the <SPACE BAR>"));
  await measure("title screen (blink and alarm)");

  await page.keyboard.press("Space");
  await until(() => (window.veskScreenText()[22] || "").includes("Press ENTER to continue"));
  await measure("About screen's ENTER prompt (no clock)");

  // F2 to the main menu, "2" into section 2, Enter until a prompt on the one-minute screen.
  await page.click("button[data-function='2']");
  await until(() => (window.veskScreenText()[21] || "").includes("Press a menu choice"));
  await page.mouse.move(0, 0); // the pointer off the screen, as a trainee's hand on the keyboard
  await measure("main menu");
  await page.keyboard.press("Digit2");
  const prompt = () => /<ENTER>/.test(window.veskScreenText().slice(21).join(""));
  for (let i = 0; i < 30; ++i) {
    await until(prompt);
    const screen = await rows();
    if (/^\d\d:\d\d:\d\d /.test(screen[1]) && /METAR KQZV/.test(screen[12]) && /<ENTER>/.test(screen[23])) break;
    await page.keyboard.press("Enter");
    await until(() => !/<ENTER>/.test(window.veskScreenText().slice(21).join("")));
  }
  await measure("section 2's ENTER prompt with the clock");
} finally {
  await Promise.all([browser.close(), timerFloor.close(), workerFloor.close()]);
}
console.log(JSON.stringify(result));
