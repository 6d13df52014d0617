// Timer wake-ups of the page in headless Chromium at three waits: the About
// screen's ENTER prompt (no clock, nothing blinking), an ENTER prompt of section
// 2 on the one-minute screen (the clock line ticks), and the title screen (blink
// and alarm). Every setTimeout, setInterval and requestAnimationFrame callback
// that runs is counted, by who asked for it: the program's waits (the page's
// sleep), the blink timer, frames, or anything else.
// Prints one JSON line: node page_wakeups.mjs <site> [seconds]
import { openBrowser } from "./browser.mjs";
import { countTimers } from "./timer_counts.mjs";

const [site, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 5);

const browser = await openBrowser(site);
const result = { seconds };
try {
  const page = await browser.context.newPage();
  await page.addInitScript(countTimers);
  const rows = () => page.evaluate(() => window.veskScreenText());
  const until = (test) => page.waitForFunction(test, null, { timeout: 20000, polling: 50 });
  const measure = async (name) => {
    // The screen settles, and the program's key reads slow down to its clock: they keep the pace
    // of frames for the first half second with nothing new, as in the native benchmarks' 2 s.
    await page.waitForTimeout(2000);
    const before = await page.evaluate(() => window.veskTimerCounts());
    await page.waitForTimeout(seconds * 1000);
    const after = await page.evaluate(() => window.veskTimerCounts());
    const perSecond = {};
    let total = 0;
    for (const [from, n] of Object.entries(after)) {
      const d = (n - (before[from] || 0)) / seconds;
      if (d > 0) perSecond[from] = Number(d.toFixed(2));
      total += d;
    }
    result[name] = { total: Number(total.toFixed(2)), ...perSecond };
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
} finally {
  await browser.close();
}
console.log(JSON.stringify(result));
