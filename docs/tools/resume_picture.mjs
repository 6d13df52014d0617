// The README's picture of the resume panel: the SCORM 2004 package in the tests' learning
// system (web/test/lms.html, scorm-again), given back sections 1 and 2 as done.
//   node docs/tools/resume_picture.mjs SCORM_FOLDER OUT.png
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { openBrowser } from "../../web/test/browser.mjs";

const [packages, out] = process.argv.slice(2);
if (!packages || !out) {
  console.error("usage: node docs/tools/resume_picture.mjs SCORM_FOLDER OUT.png");
  process.exit(2);
}

const web = join(dirname(fileURLToPath(import.meta.url)), "../../web");
const root = mkdtempSync(join(tmpdir(), "vesk-resume-picture-"));
copyFileSync(join(web, "test/lms.html"), join(root, "lms.html"));
copyFileSync(join(web, "node_modules/scorm-again/dist/scorm-again.min.js"), join(root, "scorm-again.min.js"));
execFileSync("python3", ["-m", "zipfile", "-e", join(packages, "vesk-tutorial-scorm2004.zip"), join(root, "2004")]);
const browser = await openBrowser(root);
try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1120, height: 780 });
  const earlier = encodeURIComponent(JSON.stringify({ "cmi.suspend_data": "done:1,2", "cmi.location": "2" }));
  await page.goto(`${browser.url}lms.html?edition=2004&package=2004&earlier=${earlier}`);
  const frame = await (await page.waitForSelector("#sco")).contentFrame();
  await frame.locator("#resume").waitFor();
  // The title screen runs beside the panel.
  await frame.waitForFunction(() => window.veskScreenText()[22].includes("Press the <SPACE BAR> to begin"));
  await frame.evaluate(() => window.veskFreezeBlink(true));
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  rmSync(root, { recursive: true, force: true });
}
