// The page at rest in headless Chromium, at four waits: the title screen (blink
// and alarm), the About screen's ENTER prompt (no clock, nothing blinking), the
// main menu, and an ENTER prompt of section 2 on the one-minute screen (the clock
// line ticks). At each: the timer wake-ups, by who asked for them (the programs'
// waits and the blink timer, counted by the program worker, and every timer of the
// page's own), with the whole browser's share of a core (every process and
// thread); then the share of a core that the page's main thread takes (Chromium's
// TaskDuration), measured with the counting off, and beside it the CPU time of the
// program worker's thread. Beside them, over the same seconds, the floors: a bare
// page that only wakes on a timer as often a second as the programs and the page
// did there, measured the same way in the same browser, and a bare worker of that
// page that wakes as often as the programs did and puts a picture (one character
// cell) on a canvas handed over to it as often as they put one: what the browser
// itself spends on those wake-ups and frames.
// Before each wait the garbage of the walk there is collected: the benchmark's own
// polling of the screen's text makes more of it than a trainee's page would.
// VESK_PROFILE=1 also traces each wait (devtools.timeline, toplevel) and prints to
// stderr where the main thread's time went, by trace event.
// Prints one JSON line: node page_wakeups.mjs <site> [seconds]
import { readFileSync, readdirSync } from "node:fs";
import { openBrowser } from "./browser.mjs";
import { countTimers } from "./timer_counts.mjs";

const [site, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 5);
const profile = !!process.env.VESK_PROFILE;

// Main-thread task time, in seconds, so far.
const taskTime = async (cdp) => {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "TaskDuration").value;
};

// The threads of the browser's processes (this process's descendants) from Linux's /proc: each
// one's id, name and CPU time in seconds so far; null where there is no /proc.
const browserThreads = () => {
  const parents = new Map();
  try {
    for (const pid of readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
        parents.set(Number(pid), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
      } catch {
        // ended meanwhile
      }
    }
  } catch {
    return null;
  }
  const ours = new Set([process.pid]);
  for (let grown = true; grown; ) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (!ours.has(pid) && ours.has(parent)) {
        ours.add(pid);
        grown = true;
      }
    }
  }
  ours.delete(process.pid);
  const threads = [];
  for (const pid of ours) {
    try {
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const name = readFileSync(`/proc/${pid}/task/${tid}/comm`, "utf8").trim();
        threads.push({ tid, name, seconds: Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, "utf8").split(" ")[0]) / 1e9 });
      }
    } catch {
      // ended meanwhile
    }
  }
  return threads;
};
// CPU seconds so far of the browser's threads that `picked` picks (all of them without it); null without /proc.
const threadTime = (picked = () => true) => {
  const threads = browserThreads();
  return threads && threads.filter(picked).reduce((sum, t) => sum + t.seconds, 0);
};
// The dedicated workers' threads: the page's one is its program worker, the floor's is started later.
const workerThreads = () => new Set((browserThreads() || []).filter((t) => t.name === "DedicatedWorker").map((t) => t.tid));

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

// The share of a core that each CDP session's main thread takes over `seconds`, and that each set
// of threads does (null without /proc), all measured together.
const shares = async (sessions, threadSets) => {
  const time = (tids) => threadTime((t) => tids.has(t.tid));
  const threadsFrom = threadSets.map(time);
  const from = await Promise.all(sessions.map(taskTime));
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const to = await Promise.all(sessions.map(taskTime));
  const threadsTo = threadSets.map(time);
  const elapsed = (Date.now() - start) / 1000;
  const share = (a, b) => (a === null ? null : (100 * (b - a)) / elapsed);
  return [...sessions.map((_, i) => share(from[i], to[i])), ...threadSets.map((_, i) => share(threadsFrom[i], threadsTo[i]))];
};

const browser = await openBrowser(site);
const result = { seconds };
try {
  const page = await browser.context.newPage();
  await page.addInitScript(countTimers);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const floorPage = await browser.context.newPage();
  const floorCdp = await floorPage.context().newCDPSession(floorPage);
  await floorCdp.send("Performance.enable");
  await floorPage.setContent("<!DOCTYPE html><title>floor</title>");
  // The page in front, as a trainee has it: the tab opened last is, and headless Chromium gives
  // the other one about two animation frames a second, which hid most of the cost of its frames.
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
    // every process and thread: the audio's and the compositor's too) while the floor page sleeps.
    const counts = () =>
      page.evaluate(async () => {
        const { wakeups, frames } = await window.veskCounts();
        return { wakeups: { ...wakeups, ...window.veskTimerCounts() }, frames };
      });
    const before = await counts();
    const browserFrom = threadTime();
    const start = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const browserTo = threadTime();
    const elapsed = (Date.now() - start) / 1000;
    const browserShare = browserFrom === null ? null : (100 * (browserTo - browserFrom)) / elapsed;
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
    // Then the time, with the counting off, and over the same seconds the floors: a bare page
    // woken by a timer as often a second, and its worker, woken as often as the programs and
    // putting a picture as often as they did.
    await page.evaluate(() => window.veskCountTimers(false));
    const pageWorker = workerThreads();
    await floorPage.evaluate(
      ({ hz, workerHz, fps, code }) => {
        clearTimeout(window.floorTimer);
        if (window.floorWorker) window.floorWorker.terminate();
        window.floorTicks = 0;
        const tick = () => {
          window.floorTicks += 1;
          window.floorTimer = setTimeout(tick, 1000 / hz);
        };
        if (hz > 0) tick();
        const canvas = document.createElement("canvas");
        canvas.width = 640;
        canvas.height = 350;
        document.body.replaceChildren(canvas);
        const offscreen = canvas.transferControlToOffscreen();
        window.floorWorker = new Worker(URL.createObjectURL(new Blob([code], { type: "text/javascript" })));
        window.floorWorker.postMessage({ canvas: offscreen, hz: workerHz, fps }, [offscreen]);
      },
      { hz: total, workerHz: programWakeups, fps: frames, code: FLOOR_WORKER },
    );
    await floorPage.waitForTimeout(1000);
    const floorWorker = new Set([...workerThreads()].filter((tid) => !pageWorker.has(tid)));
    const ticksBefore = await floorPage.evaluate(() => window.floorTicks);
    const [cpu, floor, worker, workerFloor] = await shares([cdp, floorCdp], [pageWorker, floorWorker]);
    const floorWakeups = ((await floorPage.evaluate(() => window.floorTicks)) - ticksBefore) / seconds;
    await floorPage.evaluate(() => {
      clearTimeout(window.floorTimer);
      window.floorWorker.terminate();
      window.floorWorker = null;
    });
    if (profile) await traced(cdp, seconds * 1000, name);
    await page.evaluate(() => window.veskCountTimers(true));
    result[name] = {
      cpu: Number(cpu.toFixed(4)),
      worker: worker === null ? null : Number(worker.toFixed(4)),
      floor: Number(floor.toFixed(4)),
      workerFloor: workerFloor === null ? null : Number(workerFloor.toFixed(4)),
      frames: Number(frames.toFixed(2)),
      floorWakeups: Number(floorWakeups.toFixed(2)),
      browser: browserShare === null ? null : Number(browserShare.toFixed(3)),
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
  await page.close();
  await floorPage.close();
} finally {
  await browser.close();
}
console.log(JSON.stringify(result));
