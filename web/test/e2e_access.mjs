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
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";
import { serve } from "../serve.mjs";
import { openBrowser, PAGES_AT_ONCE, patient } from "./browser.mjs";
import { enterUntil, expectAt, screen, shows, state, waitFor } from "./page_reading.mjs";
import { countTimers } from "./timer_counts.mjs";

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

  // [device, viewport, the least width and height of a key, where the screen must lie]
  const SCREENS = [
    ["a phone upright", { width: 390, height: 844 }, 44, 44, (box) => box.width >= 370 && box.y + box.height <= 844 / 2],
    ["a phone held sideways", { width: 844, height: 390 }, 24, 36, (box) => box.height >= 390 - 16],
    ["a tablet upright", { width: 768, height: 1024 }, 44, 44, (box) => box.width >= 640],
  ];
  for (const [device, viewport, width, height, placed] of SCREENS) {
    test(`${device}: every key a finger's size, the screen large, the page on one screen`, async () => {
      const { context, page, errors } = await openPage({ viewport, hasTouch: true, isMobile: true });
      await waitFor(page, "the title prompt", shows(23, 2, TITLE_PROMPT));
      const box = await page.locator("#screen").boundingBox();
      assert.ok(placed(box), `the screen at ${JSON.stringify(box)}`);
      const keys = await page.$$eval("#controls button", (all) => all.map((b) => [b.textContent, b.getBoundingClientRect().toJSON()]));
      assert.equal(keys.length, 51, "function keys, keypad, typing keys and settings");
      for (const [label, key] of keys) {
        assert.ok(key.width >= width && key.height >= height, `${label}: ${key.width}x${key.height}`);
        assert.ok(key.right <= viewport.width && key.bottom <= viewport.height, `${label} inside the viewport`);
        assert.ok(key.top >= box.y + box.height || key.left >= box.x + box.width, `${label} beside or below the screen`);
      }
      const pageSize = await page.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
      assert.deepEqual(pageSize, [viewport.width, viewport.height], "nothing to scroll");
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
      const before = (await screen(page)).join("\n");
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
