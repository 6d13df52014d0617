// Timing of the page in headless Chromium: page load to the first frame on the
// canvas, and a hand-over (chain_to) to the first frame of the other module.
// Prints one JSON line: node page_timing.mjs <site> [loads]
import { openBrowser } from "./browser.mjs";

const [site, loadsText] = process.argv.slice(2);
const loads = Number(loadsText || 10);
const browser = await openBrowser(site);
const firstFrame = [];
const handover = [];
const summary = (times) => {
  const sorted = times.slice().sort((a, b) => a - b);
  return { first: times[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1] };
};
try {
  for (let i = 0; i < loads; ++i) {
    const page = await browser.context.newPage();
    await page.goto(browser.url);
    await page.waitForFunction(() => window.veskState().firstFrameMs !== null, null, { timeout: 10000 });
    firstFrame.push(await page.evaluate(() => window.veskState().firstFrameMs));
    // F2 goes to the main menu, "2" hands over to the supplement.
    await page.click("button[data-function='2']");
    await page.waitForFunction(() => (window.veskScreenText()[21] || "").includes("Press a menu choice"), null, { timeout: 10000 });
    await page.keyboard.press("Digit2");
    await page.waitForFunction(() => window.veskState().handoverMs.length === 1, null, { timeout: 10000 });
    handover.push(await page.evaluate(() => window.veskState().handoverMs[0]));
    await page.close();
  }
} finally {
  await browser.close();
}
console.log(JSON.stringify({ loads, firstFrame: summary(firstFrame), handover: summary(handover) }));
