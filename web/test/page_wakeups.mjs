// The page at rest in headless Chromium, at four waits: the title screen (blink
// and alarm), the About screen's ENTER prompt (no clock, nothing blinking), the
// main menu, and an ENTER prompt of section 2 on the one-minute screen (the clock
// line ticks). At each: every setTimeout, setInterval and requestAnimationFrame
// callback that runs is counted, by who asked for it (the program's waits, the
// blink timer, frames, or anything else), with the whole browser's share of a core
// (every process and thread); then the main thread's task time (Chromium's
// TaskDuration) gives the page's share of a core, measured with the counting off.
// Beside it, over the same seconds, the floor: a bare page that only wakes on a
// timer as often a second as the page did there, measured the same way in the same
// browser.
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

// CPU time in seconds so far of every thread of the browser's processes (this process's descendants),
// from Linux's schedstat; null where there is no /proc.
const browserTime = () => {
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
  let ns = 0;
  for (const pid of ours) {
    try {
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        ns += Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, "utf8").split(" ")[0]);
      }
    } catch {
      // ended meanwhile
    }
  }
  return ns / 1e9;
};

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

// The share of a core that each CDP session's main thread takes over `seconds`, all measured together.
const shares = async (sessions) => {
  const from = await Promise.all(sessions.map(taskTime));
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const to = await Promise.all(sessions.map(taskTime));
  const elapsed = (Date.now() - start) / 1000;
  return sessions.map((_, i) => (100 * (to[i] - from[i])) / elapsed);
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
    // The screen settles, the program's key reads slow down to its clock (they keep the pace of
    // frames for the first half second with nothing new) and the speaker rests (4 s after its last
    // tone or the first key): 5 s.
    await page.waitForTimeout(5000);
    // First the wake-ups, counted by who asked for them, and the time of the whole browser (its
    // every process and thread: the audio's and the compositor's too) while the floor page sleeps.
    const before = await page.evaluate(() => window.veskTimerCounts());
    const browserFrom = browserTime();
    const start = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const browserTo = browserTime();
    const elapsed = (Date.now() - start) / 1000;
    const browserShare = browserFrom === null ? null : (100 * (browserTo - browserFrom)) / elapsed;
    const after = await page.evaluate(() => window.veskTimerCounts());
    const perSecond = {};
    let total = 0;
    for (const [from, n] of Object.entries(after)) {
      const d = (n - (before[from] || 0)) / seconds;
      if (d > 0) perSecond[from] = Number(d.toFixed(2));
      total += d;
    }
    // Then the time, with the counting off, and over the same seconds the floor: a bare page
    // woken by a timer as often a second.
    await page.evaluate(() => window.veskCountTimers(false));
    await floorPage.evaluate((hz) => {
      clearTimeout(window.floorTimer);
      window.floorTicks = 0;
      const tick = () => {
        window.floorTicks += 1;
        window.floorTimer = setTimeout(tick, 1000 / hz);
      };
      if (hz > 0) tick();
    }, total);
    await floorPage.waitForTimeout(1000);
    const ticksBefore = await floorPage.evaluate(() => window.floorTicks);
    const [cpu, floor] = await shares([cdp, floorCdp]);
    const floorWakeups = ((await floorPage.evaluate(() => window.floorTicks)) - ticksBefore) / seconds;
    await floorPage.evaluate(() => clearTimeout(window.floorTimer));
    if (profile) await traced(cdp, seconds * 1000, name);
    await page.evaluate(() => window.veskCountTimers(true));
    result[name] = {
      cpu: Number(cpu.toFixed(4)),
      floor: Number(floor.toFixed(4)),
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
