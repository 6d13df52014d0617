// End-to-end tests of the page for every trainee, in headless Chromium, each in
// its own browser context and all at once: keyboards of other layouts (AZERTY,
// QWERTZ, Cyrillic), the keys left to the browser, a phone worked by touch alone,
// the keys' sizes on phones and a tablet, the tutorial without a network after the
// first visit and after a new build, the screen reader's live region with the
// focus key, the remembered switches, and the page's own timers at rest.
//
//   VESK_WEB_SITE=build-web/site node --test web/test/e2e_access.mjs
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { serve } from "../serve.mjs";
import { openBrowser, PAGES_AT_ONCE, patient } from "./browser.mjs";
import { axeViolations, enterUntil, expectAt, screen as screenText, shows, state, waitFor } from "./page_reading.mjs";
import { countTimers } from "./timer_counts.mjs";
import { TOUCH_SIZES } from "./touch_sizes.mjs";

const site = resolve(process.env.VESK_WEB_SITE || "build-web/site");
const TITLE_PROMPT = "Press the <SPACE BAR> to begin or <F2> for the main menu:";
const MENU_PROMPT = "Press a menu choice or <ESC> to exit the program:";
const SIGN_REQUEST = " Press the SIGN key on your numeric  ";
const CLOSING = " This concludes the overview of the OID and the one-minute screen. ";

let browser;
before(async () => {
  browser = await openBrowser(site);
});
after(async () => browser && browser.close());

async function openPage(contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(browser.url);
  return { context, page, errors };
}

// The keys as three layouts' keyboards send them: `key` is what the layout makes of
// the key, `code` where the key sits (named after the US layout).
const moved = (places) => (l) => ({ key: l, code: places[l] || `Key${l.toUpperCase()}` });
const LAYOUTS = {
  AZERTY: {
    letter: moved({ a: "KeyQ", q: "KeyA", z: "KeyW", w: "KeyZ", m: "Semicolon" }),
    // The digits lie on Shift: without it the key gives & é " ' ( ...
    digit: (d) => ({ key: d, code: `Digit${d}`, shift: true }),
  },
  QWERTZ: {
    letter: moved({ y: "KeyZ", z: "KeyY" }),
    digit: (d) => ({ key: d, code: `Digit${d}`, shift: false }),
  },
  // Russian: every letter key gives a Cyrillic letter; the tutorial takes the key's place.
  Cyrillic: {
    letter: (l) => ({ key: { a: "ф", z: "я", m: "ь", t: "е", o: "щ", l: "д" }[l], code: `Key${l.toUpperCase()}` }),
    digit: (d) => ({ key: d, code: `Digit${d}`, shift: false }),
  },
};
const VIRTUAL_KEYS = { Enter: 13, " ": 32 };

// One key press through the browser's input pipeline, as the keyboard sent it.
async function pressAs(cdp, { key, code, shift = false }) {
  const text = key.length === 1 ? key : key === "Enter" ? "\r" : "";
  const place = /^(?:Key|Digit)(.)$/.exec(code);
  const virtualKey = VIRTUAL_KEYS[key] || (place ? place[1].charCodeAt(0) : 0);
  const common = { key, code, modifiers: shift ? 8 : 0, windowsVirtualKeyCode: virtualKey };
  await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", text, unmodifiedText: text, ...common });
  await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...common });
}

function layoutKeys(layout) {
  return {
    letter: layout.letter,
    digit: layout.digit,
    enter: { key: "Enter", code: "Enter" },
    space: { key: " ", code: "Space" },
    numpad1: { key: "1", code: "Numpad1" },
  };
}

describe("the page for every trainee", { concurrency: PAGES_AT_ONCE }, () => {
  for (const [name, layout] of Object.entries(LAYOUTS)) {
    test(`a keyboard of the ${name} layout through the main menu, sign-on and the closing choice`, async () => {
      const { context, page, errors } = await openPage();
      const cdp = await context.newCDPSession(page);
      const keys = layoutKeys(layout);
      const type = async (word) => {
        for (const l of word) await pressAs(cdp, keys.letter(l));
      };
      await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
      await pressAs(cdp, keys.space);
      await waitFor(page, "the About prompt", shows(23, 50, " Press ENTER to continue..."));
      await pressAs(cdp, keys.enter);
      await waitFor(page, "the notes", shows(22, 1, "<ENTER>"));
      await pressAs(cdp, keys.enter);
      await waitFor(page, "the main menu", shows(22, 12, MENU_PROMPT));
      await pressAs(cdp, keys.digit("2"));
      await waitFor(page, "section 2", (r, s) => s.program === "vesksup");
      await enterUntil(page, () => pressAs(cdp, keys.enter), "the SIGN request", shows(16, 40, SIGN_REQUEST), 20);
      await pressAs(cdp, keys.numpad1);
      await waitFor(page, "the initials prompt", shows(19, 3, "       ENTER YOUR INITIALS    "));
      // The letters whose keys sit elsewhere on this layout.
      await type("azm");
      await pressAs(cdp, keys.enter);
      const rows = await waitFor(page, "the password hint", shows(9, 54, "The password for this    "));
      expectAt(rows, 19, 33, "AZM");
      await type("tolm");
      await waitFor(page, "four asterisks", shows(21, 33, "****"));
      await pressAs(cdp, keys.enter);
      await waitFor(page, "the user list", (r) => /OID1 AZM \(OBS\)/.test(r[17]));
      await enterUntil(page, () => pressAs(cdp, keys.enter), "the closing choice", shows(16, 2, CLOSING), 20);
      await pressAs(cdp, keys.letter("m"));
      await waitFor(page, "the main menu again", (r, s) => s.program === "vesktut" && shows(22, 12, MENU_PROMPT)(r));
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("a phone in portrait, by touch alone: the main menu box, section 2 and sign-on", async () => {
    const { context, page, errors } = await openPage({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const box = await page.locator("#screen").boundingBox();
    const tapKey = (name) => page.locator("#typing").getByRole("button", { name, exact: true }).tap();
    const type = async (word) => {
      for (const l of word.toUpperCase()) await tapKey(l);
    };
    await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
    await tapKey("Space");
    await waitFor(page, "the About prompt", shows(23, 50, " Press ENTER to continue..."));
    assert.notEqual((await state(page)).audio, "none", "the first touch opened the audio");
    await tapKey("Enter");
    await waitFor(page, "the notes", shows(22, 1, "<ENTER>"));
    await tapKey("Enter");
    await waitFor(page, "the main menu", shows(22, 12, MENU_PROMPT));
    // A touch on the box of choice 2 (rows 9-11, columns 10-14).
    await page.touchscreen.tap(box.x + ((12 - 0.5) * box.width) / 80, box.y + ((10 - 0.5) * box.height) / 25);
    await waitFor(page, "section 2", (r, s) => s.program === "vesksup");
    await enterUntil(page, () => tapKey("Enter"), "the SIGN request", shows(16, 40, SIGN_REQUEST), 20);
    await page.locator("#keypad button[data-keypad='1']").tap();
    await waitFor(page, "the initials prompt", shows(19, 3, "       ENTER YOUR INITIALS    "));
    await type("abc");
    await tapKey("Enter");
    await waitFor(page, "the password hint", shows(9, 54, "The password for this    "));
    await type("tolx");
    await tapKey("Backspace"); // takes the wrong letter back
    await type("m");
    await waitFor(page, "four asterisks", shows(21, 33, "****    "));
    await tapKey("Enter");
    await waitFor(page, "the user list", (r) => /OID1 ABC \(OBS\)/.test(r[17]));
    assert.deepEqual(errors, []);
    await context.close();
  });

  // The keys shown, their sizes and places, and the page's own size.
  const layout = (page) =>
    page.evaluate(() => ({
      keys: [...document.querySelectorAll("#controls button")].filter((b) => b.checkVisibility()).map((b) => [b.textContent, b.getBoundingClientRect().toJSON()]),
      screen: document.getElementById("screen").getBoundingClientRect().toJSON(),
      page: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
    }));
  for (const [viewport, width, height, allFit] of TOUCH_SIZES) {
    const size = `${viewport.width}x${viewport.height}`;
    test(`a touch screen of ${size}: every key a finger's size beside or below a readable screen, nothing to scroll`, async () => {
      const { context, page, errors } = await openPage({ viewport, hasTouch: true, isMobile: true });
      await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
      const check = async (count, what) => {
        const { keys, screen, page: pageSize } = await layout(page);
        assert.deepEqual(pageSize, [viewport.width, viewport.height], `${what}: nothing to scroll`);
        assert.equal(keys.length, count, what);
        assert.ok(screen.x >= 0 && screen.y >= 0 && screen.right <= viewport.width && screen.bottom <= viewport.height, `${what}: the screen at ${JSON.stringify(screen)}`);
        // Readable: the full width upright (or 40% of the height), the full height sideways (or 300 px wide).
        const upright = viewport.height > viewport.width;
        assert.ok(upright ? screen.width >= Math.min(viewport.width - 12, (viewport.height * 0.4 * 4) / 3) : screen.height >= viewport.height - 8 || screen.width >= 300, `${what}: the screen ${screen.width}x${screen.height}`);
        for (const [label, key] of keys) {
          assert.ok(key.width >= width && key.height >= height, `${what}, ${label}: ${key.width}x${key.height}`);
          assert.ok(key.right <= viewport.width && key.bottom <= viewport.height, `${what}, ${label} inside the viewport`);
          assert.ok(key.top >= screen.bottom || key.left >= screen.right, `${what}, ${label} beside or below the screen`);
        }
      };
      // Function keys, keypad and settings (19), the typing keys (32) where they fit.
      await check(allFit ? 51 : 19, "at first");
      if (!allFit) {
        // Folded behind the Keyboard switch: the typing keys in the keypad's place.
        await page.locator("#show-typing").tap();
        await check(19 - 11 + 32, "the typing keys shown");
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("a phone turned and its browser's bars shown: the typing keys fold and unfold with the viewport", async () => {
    const { context, page, errors } = await openPage({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
    const keys = () => page.$$eval("#controls button", (all) => all.filter((b) => b.checkVisibility()).length);
    const pageSize = () => page.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
    assert.equal(await keys(), 51);
    for (const [width, height, count] of [[360, 640, 40], [640, 360, 40], [844, 390, 51], [390, 844, 51]]) {
      await page.setViewportSize({ width, height });
      await page.waitForFunction((n) => [...document.querySelectorAll("#controls button")].filter((b) => b.checkVisibility()).length === n, count, { timeout: patient(10000) });
      assert.deepEqual(await pageSize(), [width, height], `${width}x${height}: nothing to scroll`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  // Windows narrower or lower than the screen and its keys (a desktop at 300% and 400%, a
  // small window, phones sideways): all of the screen is on the page, where a scroll reaches it.
  const NARROW = [
    ["a 1280x800 desktop at 300%", { viewport: { width: 427, height: 267 }, deviceScaleFactor: 3 }],
    ["a 1280x800 desktop at 400%", { viewport: { width: 320, height: 200 }, deviceScaleFactor: 4 }],
    ["a 480x300 window", { viewport: { width: 480, height: 300 } }],
    ["a 568x320 phone sideways", { viewport: { width: 568, height: 320 }, hasTouch: true, isMobile: true }],
  ];
  for (const [what, options] of NARROW) {
    test(`${what}: nothing of the screen is out of reach`, async () => {
      const { context, page, errors } = await openPage(options);
      await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
      for (const typing of [false, true]) {
        if (typing !== !(await page.$eval("#typing", (t) => t.hidden))) await page.click("#show-typing");
        const { screen, page: [pageWidth, pageHeight] } = await layout(page);
        const scrolled = await page.evaluate(() => [scrollX, scrollY]);
        const [left, top] = [screen.x + scrolled[0], screen.y + scrolled[1]];
        assert.ok(left >= 0 && top >= 0 && left + screen.width <= pageWidth && top + screen.height <= pageHeight, `typing keys ${typing}: the screen at ${JSON.stringify(screen)}, scrolled ${scrolled}, page ${pageWidth}x${pageHeight}`);
        assert.ok(screen.width >= 300, `typing keys ${typing}: the screen ${screen.width} wide`);
      }
      assert.deepEqual(errors, []);
      await context.close();
    });
  }

  test("without a network after the first visit: a reload starts the tutorial, the hand-over works", async () => {
    const { context, page, errors } = await openPage();
    await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
    await page.waitForFunction(() => window.veskState().offlineReady, null, { timeout: patient(60000) });
    // Every file the page has fetched is in the offline copy (the browser's HTTP cache would hide one missing).
    const uncached = await page.evaluate(async () => {
      const own = performance.getEntriesByType("resource").map((e) => e.name).filter((url) => new URL(url).origin === location.origin);
      const kept = await Promise.all(own.map((url) => caches.match(url)));
      return own.filter((url, i) => !kept[i]);
    });
    assert.deepEqual(uncached, []);
    await context.setOffline(true);
    await page.reload();
    await waitFor(page, "the title prompt offline", (r, s) => s.running && s.program === "vesktut" && s.drawing && shows(23, 2, TITLE_PROMPT)(r));
    assert.equal((await state(page)).programsIn, "worker", "the program worker is kept for use offline too");
    await page.click("button[data-function='2']");
    await waitFor(page, "the main menu", shows(22, 12, MENU_PROMPT));
    await page.click("button[data-keypad='2']");
    await waitFor(page, "section 2 offline", (r, s) => s.program === "vesksup" && s.running);
    const failed = await page.evaluate(() => fetch("manifest.webmanifest?uncached").then(() => "fetched", () => "failed"));
    assert.equal(failed, "failed", "the network is really cut");
    await context.setOffline(false);
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    // A test context is incognito, where nothing installs; nothing else may stand in the way.
    const blocking = installabilityErrors.map((e) => e.errorId).filter((id) => id !== "in-incognito");
    assert.deepEqual(blocking, [], "the page can be installed as an app");
    // The icons are compressed PNGs that the browser decodes.
    const icons = await page.evaluate(() => Promise.all(["icon-128.png", "icon-512.png"].map(async (name) => {
      const blob = await (await fetch(name)).blob();
      const picture = await createImageBitmap(blob);
      return [name, blob.size < 8192, picture.width, picture.height];
    })));
    assert.deepEqual(icons, [["icon-128.png", true, 128, 128], ["icon-512.png", true, 512, 512]]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a new build takes over at the next load; an open page of the old one offers a reload and keeps its build", async () => {
    // A copy of the site on its own server, then a "new build": another version.
    const folder = mkdtempSync(join(tmpdir(), "vesk-site-"));
    const server = await serve(folder, 0);
    const context = await browser.newContext();
    try {
      cpSync(site, folder, { recursive: true });
      const url = `http://127.0.0.1:${server.address().port}/`;
      const reloaded = await context.newPage();
      const open = await context.newPage();
      for (const page of [reloaded, open]) {
        await page.goto(url);
        await page.waitForFunction(() => window.veskState().offlineReady, null, { timeout: patient(60000) });
      }
      const old = (await state(open)).version;
      assert.match(old, /^[0-9a-f]{12}$/);
      const next = old === "0123456789ab" ? "ba9876543210" : "0123456789ab";
      cpSync(join(folder, "v", old), join(folder, "v", next), { recursive: true });
      for (const name of ["index.html", "sw.js"]) {
        const file = join(folder, name);
        writeFileSync(file, readFileSync(file, "utf8").replaceAll(old, next));
        rmSync(`${file}.gz`);
        rmSync(`${file}.br`);
      }
      // The first load after the new build is the new build.
      await reloaded.reload();
      await waitFor(reloaded, "the new build's title screen", (r, s) => s.version === next && s.running && shows(23, 2, TITLE_PROMPT)(r));
      // The page left open hears of it and says so, and its hand-over, offline too, finds its own build's module.
      await open.waitForFunction(() => document.getElementById("status").textContent === "A new version is ready: reload", null, { timeout: patient(60000) });
      await context.setOffline(true);
      await open.click("button[data-function='2']");
      await waitFor(open, "the main menu", shows(22, 12, MENU_PROMPT));
      await open.click("button[data-keypad='2']");
      await waitFor(open, "the old build's section 2", (r, s) => s.version === old && s.program === "vesksup" && s.running);
      // The new build is kept for use without a network.
      await Promise.all([open.waitForEvent("load"), open.click("#status a")]);
      await waitFor(open, "the new build offline", (r, s) => s.version === next && s.running && shows(23, 2, TITLE_PROMPT)(r));
    } finally {
      await context.close();
      server.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("on plain HTTP (no service worker) a page keeps its own build through a deployment and a rollback, and hears of the new one", async () => {
    const folder = mkdtempSync(join(tmpdir(), "vesk-site-"));
    const server = await serve(folder, 0);
    const context = await browser.newContext({ serviceWorkers: "block" });
    try {
      cpSync(site, folder, { recursive: true });
      const url = `http://127.0.0.1:${server.address().port}/`;
      const [page, other] = [await context.newPage(), await context.newPage()];
      for (const p of [page, other]) {
        await p.goto(url);
        await waitFor(p, "the title prompt", shows(23, 2, TITLE_PROMPT));
      }
      const old = (await state(page)).version;
      const next = old === "0123456789ab" ? "ba9876543210" : "0123456789ab";
      // Build B deployed beside A: its own folder (whose vesksup cannot start), its page.
      const index = join(folder, "index.html");
      const oldIndex = readFileSync(index, "utf8");
      cpSync(join(folder, "v", old), join(folder, "v", next), { recursive: true });
      for (const suffix of ["", ".br", ".gz"]) writeFileSync(join(folder, "v", next, `vesksup.wasm${suffix}`), "not a module");
      writeFileSync(index, oldIndex.replaceAll(old, next));
      rmSync(`${index}.gz`);
      rmSync(`${index}.br`);
      const offered = (p) => p.waitForFunction(() => document.getElementById("update-status").textContent === "A new version is ready: reload", null, { timeout: patient(60000) });
      // A's page hands over to A's vesksup, and then hears of B.
      await page.click("button[data-function='2']");
      await waitFor(page, "the main menu", shows(22, 12, MENU_PROMPT));
      await page.click("button[data-keypad='2']");
      await waitFor(page, "A's section 2", (r, s) => s.version === old && s.program === "vesksup" && s.running);
      await offered(page);
      const loaded = await page.evaluate(() => performance.getEntriesByType("resource").map((e) => new URL(e.name).pathname));
      assert.deepEqual(loaded.filter((path) => path.startsWith("/v/") && !path.startsWith(`/v/${old}/`)), [], "nothing of another build");
      // The other page hears of it when it has the focus again.
      await other.evaluate(() => window.dispatchEvent(new Event("focus")));
      await offered(other);
      // The next load is B; after a rollback to A, A again, with its own vesksup.
      await page.reload();
      await waitFor(page, "B's title screen", (r, s) => s.version === next && s.running && shows(23, 2, TITLE_PROMPT)(r));
      writeFileSync(index, oldIndex);
      await page.reload();
      await waitFor(page, "A's title screen again", (r, s) => s.version === old && s.running && shows(23, 2, TITLE_PROMPT)(r));
      await page.click("button[data-function='2']");
      await waitFor(page, "the main menu", shows(22, 12, MENU_PROMPT));
      await page.click("button[data-keypad='2']");
      await waitFor(page, "A's section 2 after the rollback", (r, s) => s.version === old && s.program === "vesksup" && s.running);
    } finally {
      await context.close();
      server.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test("on a network that takes the connection and never answers, the offline copy starts within 4 s", async () => {
    const server = await serve(site, 0);
    const { port } = server.address();
    const context = await browser.newContext();
    const held = new Set();
    const silent = createServer((socket) => held.add(socket));
    try {
      const page = await context.newPage();
      await page.goto(`http://127.0.0.1:${port}/`);
      await page.waitForFunction(() => window.veskState().offlineReady, null, { timeout: patient(60000) });
      await new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      });
      await new Promise((done) => silent.listen(port, "127.0.0.1", done));
      const start = Date.now();
      await page.reload({ waitUntil: "commit" });
      await page.waitForFunction((prompt) => window.veskScreenText && (window.veskScreenText()[22] || "").includes(prompt), TITLE_PROMPT, { timeout: patient(60000) });
      const ms = Date.now() - start;
      assert.ok(held.size > 0, "the browser did ask the network");
      assert.ok(ms < 4000, `the title screen after ${ms} ms`);
    } finally {
      for (const socket of held) socket.destroy();
      silent.close();
      server.close();
      await context.close();
    }
  });

  test("the screen reader's live region gets each new screen's text; Ctrl+M moves the focus", async () => {
    const { context, page, errors } = await openPage();
    await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
    const switchButton = page.locator("#screen-reader");
    assert.equal(await switchButton.getAttribute("aria-checked"), "false");
    assert.equal(await page.$eval("#spoken", (s) => s.textContent), "", "nothing is spoken while the switch is off");
    await switchButton.click();
    assert.equal(await switchButton.getAttribute("aria-checked"), "true");
    await page.evaluate(() => {
      const region = document.getElementById("spoken");
      window.spokenTexts = [region.textContent];
      new MutationObserver(() => window.spokenTexts.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
    });
    const spoken = () => page.evaluate(() => window.spokenTexts.filter(Boolean));
    const first = await spoken();
    assert.ok(first.some((t) => t.includes("*** HOURLY PENDING ***") && t.includes(TITLE_PROMPT)), `title screen spoken: ${first}`);
    // Two ticks of the clock later, nothing more was spoken.
    for (let tick = 0; tick < 2; ++tick) {
      const before = (await screenText(page)).join("\n");
      await waitFor(page, "the clock's tick", (r) => r.join("\n") !== before);
    }
    assert.deepEqual(await spoken(), first, "the ticking clock alone is not spoken");

    await page.focus("#screen");
    for (const [key, text] of [
      ["Space", "About this tutorial program...."],
      ["Enter", "A few notes on the operation of this program:"],
      ["Enter", "The VESK tutorial main menu"],
    ]) {
      await page.keyboard.press(key);
      await page.waitForFunction((t) => window.spokenTexts.some((s) => s.includes(t)), text);
    }
    const mirror = await page.$eval("#mirror", (m) => m.textContent.split("\n"));
    assert.equal(mirror.length, 25);
    assert.match(mirror[2], /The VESK tutorial main menu/);

    // Ctrl+M to the page's keys: keys work the buttons there and never reach the program.
    await page.keyboard.press("Control+M");
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen-reader");
    for (let stop = 0; stop < 3; ++stop) await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.dataset.function), "2");
    await page.keyboard.press("Escape"); // in the main menu it would end the program
    await page.keyboard.press("Control+M");
    assert.equal(await page.evaluate(() => document.activeElement.id), "screen");
    // The program still takes a choice of its menu: the Esc stayed with the page.
    await page.keyboard.press("1");
    await waitFor(page, "section 1, chosen after the Esc on a page key", (r, s) => s.running && !shows(22, 12, MENU_PROMPT)(r));
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the live region reads each text of section 1's first screens once, also where its lines scroll", async () => {
    const { context, page, errors } = await openPage();
    await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
    await page.click("#screen-reader");
    await page.evaluate(() => {
      const region = document.getElementById("spoken");
      window.spokenTexts = [];
      new MutationObserver(() => region.textContent && window.spokenTexts.push(region.textContent)).observe(region, { childList: true, characterData: true, subtree: true });
    });
    // The screen reader has caught up with the screen: its copy is the screen's text.
    const caughtUp = () => page.waitForFunction(() => document.getElementById("mirror").textContent === window.veskScreenText().join("\n"), null, { timeout: patient(10000) });
    await page.focus("#screen");
    await page.keyboard.press("F2");
    await waitFor(page, "the main menu", shows(22, 12, MENU_PROMPT));
    await page.keyboard.press("1");
    for (let screen = 0; screen < 8; ++screen) {
      const rows = await waitFor(page, "a prompt for Enter", (r) => /<ENTER>|any other key to continue/.test(r.slice(19).join("")));
      await caughtUp();
      await page.keyboard.press("Enter");
      const pressed = rows.slice(2).join("\n");
      await waitFor(page, "the screen to answer Enter", (r) => r.slice(2).join("\n") !== pressed);
    }
    await caughtUp();
    // A prompt that Enter took away and the next screen shows again is new each time.
    const lines = (await page.evaluate(() => window.spokenTexts)).flatMap((text) => text.split("\n")).filter((line) => !/<ENTER>|any other key/.test(line));
    assert.ok(lines.length > 40, `section 1 read out: ${lines.length} lines`);
    assert.deepEqual([...new Set(lines.filter((line, i) => lines.indexOf(line) !== i))], [], "lines read twice");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("axe-core, every rule: no violation at the title, the main menu, a lesson and the ended page", async () => {
    const { context, page, errors } = await openPage();
    await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
    await page.click("#screen-reader"); // the screen's text copy is part of the page too
    const violations = (where) => axeViolations(page, where);
    const found = await violations("the title");
    await page.focus("#screen");
    await page.keyboard.press("F2");
    await waitFor(page, "the main menu", shows(22, 12, MENU_PROMPT));
    found.push(...(await violations("the main menu")));
    const menu = (await screenText(page)).join("\n");
    await page.keyboard.press("1");
    await waitFor(page, "a lesson of section 1", (r) => r.join("\n") !== menu && /<ENTER>/.test(r[22] + r[23]));
    found.push(...(await violations("a lesson")));
    await page.keyboard.press("F2");
    await waitFor(page, "the main menu again", shows(22, 12, MENU_PROMPT));
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !document.getElementById("ended").hidden);
    found.push(...(await violations("the ended page")));
    assert.deepEqual(found, []);
    // The focus goes to "Start again", which tells why it is there.
    const cdp = await context.newCDPSession(page);
    const { nodes } = await cdp.send("Accessibility.getFullAXTree");
    const again = nodes.find((n) => n.name && n.name.value === "Start again");
    assert.equal(again.description && again.description.value, "The tutorial has ended.");
    assert.equal(await page.evaluate(() => document.activeElement.id), "start-again");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the screen reader switch: the first Tab stop after the screen, Alt+R, kept with the keyboard choice", async () => {
    const { context, page, errors } = await openPage();
    await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
    const checked = (p) => p.$eval("#screen-reader", (b) => b.getAttribute("aria-checked"));
    const focused = () => page.evaluate(() => document.activeElement.id);
    await page.focus("#screen");
    await page.keyboard.press("Control+M");
    assert.equal(await focused(), "screen-reader");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "screen", "the switch is the next Tab stop after the screen");
    await page.keyboard.press("Alt+R");
    assert.equal(await checked(page), "true");
    assert.deepEqual(await state(page).then((s) => [s.running, s.program]), [true, "vesktut"], "Alt+R does not reach the program");
    await page.click("#show-typing"); // typing keys shown on a desktop
    const again = await context.newPage();
    await again.goto(browser.url);
    await waitFor(again, "the title prompt again", shows(23, 2, TITLE_PROMPT));
    assert.equal(await checked(again), "true", "the switch is remembered");
    assert.equal(await again.$eval("#typing", (t) => t.hidden), false, "the keyboard choice is remembered");
    await again.click("#screen-reader");
    await again.reload();
    await waitFor(again, "the title prompt once more", shows(23, 2, TITLE_PROMPT));
    assert.equal(await checked(again), "false", "switched off, it stays off");
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("the function keys the tutorial does not trap stay the browser's (F5 reloads, F12 opens the tools)", async () => {
    const { context, page, errors } = await openPage();
    await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
    // A listener after the page's own sees whether the page cancelled the key.
    await page.evaluate(() => {
      window.cancelled = {};
      window.addEventListener("keydown", (e) => (window.cancelled[e.key] = e.defaultPrevented));
    });
    await page.focus("#screen");
    for (const key of ["F1", "F3", "F5", "F12", "F2"]) await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => window.cancelled), { F1: false, F3: false, F5: false, F12: false, F2: true });
    await waitFor(page, "the main menu from F2", shows(22, 12, MENU_PROMPT));
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("timers: the blink's while something blinks, none while the screen stands still, none of the page's own", async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(countTimers);
    await page.goto(browser.url);
    // The programs' wake-ups in their worker (with the worker's clock), and the timers of the page's main thread.
    const counts = () => page.evaluate(async () => ({ programs: await window.veskCounts(), page: window.veskTimerCounts() }));
    const between = (before, after) => ({
      blink: after.programs.wakeups.blink - before.programs.wakeups.blink,
      pageTimers: Object.entries(after.page).reduce((sum, [from, n]) => sum + n - (before.page[from] || 0), 0),
      ms: Math.round(after.programs.at - before.programs.at),
    });
    await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
    // "*** HOURLY PENDING ***" blinks: a wake-up a phase (267 ms), no more, over a span the worker measured.
    const before = await counts();
    let title = between(before, before);
    const end = Date.now() + patient(30000);
    while (title.blink < 4) {
      assert.ok(Date.now() < end, `the title screen's blink stopped: ${JSON.stringify(title)}`);
      await page.waitForTimeout(50);
      title = between(before, await counts());
    }
    assert.ok(title.blink <= title.ms / 267 + 1 && title.pageTimers === 0, `title screen: ${JSON.stringify(title)}`);
    await page.keyboard.press("Space");
    await waitFor(page, "the About prompt", shows(23, 50, " Press ENTER to continue..."));
    // Nothing on the About screen blinks and the title's last blink wake-up has come; from then on, over
    // a second and a half, nothing wakes.
    const settled = Date.now() + patient(30000);
    let still = await counts();
    while (still.programs.blinks || still.programs.blinkDue) {
      assert.ok(Date.now() < settled, `the About screen blinks: ${JSON.stringify(still.programs)}`);
      await page.waitForTimeout(50);
      still = await counts();
    }
    await page.waitForTimeout(1500);
    const about = between(still, await counts());
    assert.deepEqual([about.blink, about.pageTimers], [0, 0], `About screen: nothing blinks, nothing changes: ${JSON.stringify(about)}`);
    await context.close();
  });
});
