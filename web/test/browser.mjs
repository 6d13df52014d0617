// Headless Chromium (Debian's, found on PATH) on the built page, for the
// end-to-end tests and the benchmarks.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { availableParallelism, tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../serve.mjs";

// Every deadline of the tests is multiplied by VESK_TEST_PATIENCE (default 1): more on a slow or busy
// machine. The deadlines are sized from the slow case; a test waits for a condition until one, never for a time.
export const PATIENCE = Math.max(1, Number(process.env.VESK_TEST_PATIENCE) || 1);
export const patient = (ms) => ms * PATIENCE;

// The pages a test file has open at once, each in a context of its own (`describe`'s `concurrency`):
// the three files that open pages run side by side (web/test.sh), so a third of the cores each.
export const PAGES_AT_ONCE = Math.max(2, Math.floor(availableParallelism() / 3));

export function findChromium() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error("chromium is not on PATH (Debian package chromium)");
}

// Starts the server on `site` and a browser (its profile a temporary folder that
// Playwright removes); `context` is a desktop-sized one, `newContext(options)`
// makes others (a phone's viewport, touch); `close()` ends all. The browser gets a
// home and a runtime folder of its own, removed at the end: otherwise its crash
// reporter and its sound client leave their files in the user's home and a pulse-*
// folder in the system's temporary folder.
export async function openBrowser(site) {
  const server = await serve(site, 0);
  const runtime = mkdtempSync(join(tmpdir(), "vesk-browser-runtime-"));
  const env = { ...process.env, HOME: runtime, XDG_RUNTIME_DIR: runtime };
  // No throttling of pages, their timers and workers in the background: pages side by side must run
  // as one alone does (a test about a hidden page makes it hidden itself).
  const args = [
    "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  let browser;
  try {
    browser = await chromium.launch({ executablePath: findChromium(), headless: true, args, env });
  } catch (error) {
    server.close();
    rmSync(runtime, { recursive: true, force: true });
    throw error;
  }
  // Playwright's own waits (a click, waitForFunction, a navigation) get the suite's patience too.
  const newContext = async (options = {}) => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, ...options });
    context.setDefaultTimeout(patient(30000));
    context.setDefaultNavigationTimeout(patient(60000));
    return context;
  };
  return {
    context: await newContext(),
    newContext,
    url: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await browser.close();
      server.close();
      rmSync(runtime, { recursive: true, force: true });
    },
  };
}
