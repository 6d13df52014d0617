// Timing of the page in headless Chromium: page load to the first frame on the
// canvas, cold (each load in a new browser context: nothing cached, nothing
// compiled), beside a floor page loaded the same way that fetches and compiles the
// tutorial's module and puts one picture of the screen's size; and a hand-over
// (chain_to) to the first frame of the other module.
// Prints one JSON line: node page_timing.mjs <site> [loads]
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { openBrowser } from "./browser.mjs";

const [site, loadsText] = process.argv.slice(2);
const loads = Number(loadsText || 10);
// The build's own folder, as the site's index.html names it.
const build = /v\/[0-9a-f]+\//.exec(readFileSync(join(site, "index.html"), "utf8"))[0];
const FLOOR_PAGE = `<!DOCTYPE html><title>floor</title><canvas width="640" height="350"></canvas><script>
WebAssembly.compileStreaming(fetch("${build}vesktut.wasm")).then(() => {
  document.querySelector("canvas").getContext("2d", { alpha: false }).putImageData(new ImageData(640, 350), 0, 0);
  window.floorFrameMs = performance.now();
});
</script>`;
const browser = await openBrowser(site);
const firstFrame = [];
const floorFrame = [];
const handover = [];
const summary = (times) => {
  const sorted = times.slice().sort((a, b) => a - b);
  return { first: times[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1] };
};
try {
  for (let i = 0; i < loads; ++i) {
    const floorContext = await browser.newContext();
    await floorContext.route(`${browser.url}floor.html`, (route) => route.fulfill({ contentType: "text/html", body: FLOOR_PAGE }));
    const floor = await floorContext.newPage();
    await floor.goto(`${browser.url}floor.html`);
    await floor.waitForFunction(() => window.floorFrameMs !== undefined, null, { timeout: 10000 });
    floorFrame.push(await floor.evaluate(() => window.floorFrameMs));
    await floorContext.close();

    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(browser.url);
    await page.waitForFunction(() => window.veskState().firstFrameMs !== null, null, { timeout: 10000 });
    firstFrame.push(await page.evaluate(() => window.veskState().firstFrameMs));
    // F2 goes to the main menu, "2" hands over to the supplement.
    await page.click("button[data-function='2']");
    await page.waitForFunction(() => (window.veskScreenText()[21] || "").includes("Press a menu choice"), null, { timeout: 10000 });
    await page.keyboard.press("Digit2");
    await page.waitForFunction(() => window.veskState().handoverMs.length === 1, null, { timeout: 10000 });
    handover.push(await page.evaluate(() => window.veskState().handoverMs[0]));
    await context.close();
  }
} finally {
  await browser.close();
}
console.log(JSON.stringify({ loads, firstFrame: summary(firstFrame), floorFrame: summary(floorFrame), handover: summary(handover) }));
