// The page at rest in headless Chromium, at four waits: the title screen (blink
// and alarm), the About screen's ENTER prompt (no clock, nothing blinking), the
// main menu, and an ENTER prompt of section 2 on the one-minute screen (the clock
// line ticks). At each: every setTimeout, setInterval and requestAnimationFrame
// callback that runs is counted, by who asked for it (the program's waits, the
// blink timer, frames, or anything else), and the main thread's task time
// (Chromium's TaskDuration) gives the share of a core. Beside each, the floor: a
// bare page that only wakes on a timer as often a second as the page did there,
// measured the same way in the same browser.
// VESK_PROFILE=1 also traces each wait (devtools.timeline, toplevel) and prints to
// stderr where the main thread's time went, by trace event.
// Prints one JSON line: node page_wakeups.mjs <site> [seconds]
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

// What `page` costs over `seconds`: the share of a core its main thread takes.
const share = async (cdp) => {
  const from = await taskTime(cdp);
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  return (100 * (await taskTime(cdp) - from)) / ((Date.now() - start) / 1000);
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

  const rows = () => page.evaluate(() => window.veskScreenText());
  const until = (test) => page.waitForFunction(test, null, { timeout: 20000, polling: 50 });
  const measure = async (name) => {
    // The screen settles, and the program's key reads slow down to its clock: they keep the pace
    // of frames for the first half second with nothing new, as in the native benchmarks' 2 s.
    await page.waitForTimeout(2000);
    const before = await page.evaluate(() => window.veskTimerCounts());
    const cpu = await share(cdp);
    const after = await page.evaluate(() => window.veskTimerCounts());
    const perSecond = {};
    let total = 0;
    for (const [from, n] of Object.entries(after)) {
      const d = (n - (before[from] || 0)) / seconds;
      if (d > 0) perSecond[from] = Number(d.toFixed(2));
      total += d;
    }
    if (profile) await traced(cdp, seconds * 1000, name);
    // The floor: a bare page woken by a timer as often a second.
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
    const floor = await share(floorCdp);
    const floorWakeups = ((await floorPage.evaluate(() => window.floorTicks)) - ticksBefore) / seconds;
    await floorPage.evaluate(() => clearTimeout(window.floorTimer));
    result[name] = {
      cpu: Number(cpu.toFixed(4)),
      floor: Number(floor.toFixed(4)),
      floorWakeups: Number(floorWakeups.toFixed(2)),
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
