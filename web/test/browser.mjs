// Headless Chromium (Debian's, found on PATH) on the built page, for the
// end-to-end test and the benchmark.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { serve } from "../serve.mjs";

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

// Starts the server on `site` and a browser with a fresh profile; `close()` ends both.
export async function openBrowser(site) {
  const server = await serve(site, 0);
  const profile = mkdtempSync(join(tmpdir(), "vesk-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    viewport: { width: 1280, height: 900 },
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    context,
    url,
    async close() {
      await context.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
