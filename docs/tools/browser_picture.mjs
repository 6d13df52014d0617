// The README's picture of the browser version: the page in headless Chromium,
// at the main menu.   node docs/tools/browser_picture.mjs SITE_FOLDER OUT.png
import { openBrowser } from "../../web/test/browser.mjs";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node docs/tools/browser_picture.mjs SITE_FOLDER OUT.png");
  process.exit(2);
}

const browser = await openBrowser(site);
try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1024, height: 760 });
  await page.goto(browser.url);
  await page.evaluate(() => window.veskFreezeBlink(true)); // the phase that shows everything
  const until = async (text) => {
    const end = Date.now() + 30000;
    while (!(await page.evaluate(() => window.veskScreenText())).join("\n").includes(text)) {
      if (Date.now() > end) throw new Error(`the page never showed "${text}"`);
      await page.waitForTimeout(50);
    }
  };
  await until("Press the <SPACE BAR>");
  await page.keyboard.press("Space");
  await until("Press ENTER to continue");
  await page.keyboard.press("Enter");
  await until("<ENTER>");
  await page.keyboard.press("Enter");
  await until("Press a menu choice");
  await page.screenshot({ path: out });
} finally {
  await browser.close();
}
