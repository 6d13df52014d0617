// End-to-end test of the browser version: headless Chromium on the built page.
//
// Walks the tutorial as a trainee does (title, About, notes, main menu, "2" into
// section 2 across the hand-over, sign-on, "M" back to the main menu, Esc with the
// mouse, Start again) and reads the screen back through the page's test hook.
// At each stop the canvas is compared pixel for pixel twice: with the native
// raster of the video memory it shows (tools/screen_raster), and with the native
// raster of the screen the native programs reach on the scripted device with the
// same keys (tools/native_walk); only the running clock may differ there.
//
//   VESK_WEB_SITE=build-web/site VESK_SCREEN_RASTER=build-web/native/screen_raster \
//   VESK_NATIVE_WALK=build-web/native/native_walk VESK_WEB_ARTIFACTS=build-web/e2e \
//   node --test web/test/e2e.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { openBrowser, patient } from "./browser.mjs";
import { at, enterUntil as enterPromptsUntil, expectAt, screen, shows, state, waitFor } from "./page_reading.mjs";

const site = resolve(process.env.VESK_WEB_SITE || "build-web/site");
const rasterTool = resolve(process.env.VESK_SCREEN_RASTER || "build-web/native/screen_raster");
const walkTool = resolve(process.env.VESK_NATIVE_WALK || "build-web/native/native_walk");
const artifacts = resolve(process.env.VESK_WEB_ARTIFACTS || "build-web/e2e");
const WIDTH = 640;
const HEIGHT = 350;

let browser;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  browser = await openBrowser(site);
});
after(async () => browser && browser.close());

// ---- reading the page ----
// `prepare(page)` runs before the page loads (init scripts, routes).
async function openPage(query = "", prepare = async () => {}) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await prepare(page);
  await page.goto(browser.url + query);
  await page.evaluate(() => window.veskFreezeBlink(true)); // the phase that shows everything
  return { page, errors };
}

// The keys the test gives the page, kept as the native walk's steps: each key
// after time enough for the screen's pauses, as the test waits for the screen.
class Trainee {
  constructor(page) {
    this.page = page;
    this.steps = [];
  }

  static step(name) {
    const fixed = { Enter: "key:13", Space: "key:32" };
    if (name in fixed) return fixed[name];
    let m = /^Digit([0-9])$/.exec(name);
    if (m) return `key:${m[1].charCodeAt(0)}`;
    m = /^Numpad([0-9])$/.exec(name);
    if (m) return `keypad:${m[1].charCodeAt(0)}`;
    m = /^Key([A-Z])$/.exec(name);
    if (m) return `key:${m[1].toLowerCase().charCodeAt(0)}`;
    throw new Error(`no native step for ${name}`);
  }

  async press(name) {
    this.steps.push("wait:10", Trainee.step(name));
    await this.page.keyboard.press(name);
  }

  async type(letters) {
    for (const letter of letters) await this.press(`Key${letter.toUpperCase()}`);
  }

  async functionKeyButton(n, scan) {
    this.steps.push("wait:10", `ext:${scan}`);
    await this.page.click(`button[data-function='${n}']`);
  }
}

// Presses Enter at each ENTER prompt until `done` holds, each press one step of the native walk.
const enterUntil = (trainee, what, done, maxPresses) =>
  enterPromptsUntil(trainee.page, () => trainee.press("Enter"), what, done, maxPresses);

function nativeRaster(memoryFile, rgbFile, phase) {
  execFileSync(rasterTool, [memoryFile, rgbFile, phase]);
  const rgb = readFileSync(rgbFile);
  assert.equal(rgb.length, WIDTH * HEIGHT * 3);
  return rgb;
}

// Pixels of the canvas (RGBA) that differ from `rgb`, outside the `masked` cells.
function differingPixels(canvas, rgb, masked = () => false) {
  const found = [];
  for (let i = 0; i < WIDTH * HEIGHT; ++i) {
    const x = i % WIDTH, y = Math.floor(i / WIDTH);
    if (masked(Math.floor(y / 14) + 1, Math.floor(x / 8) + 1)) continue;
    if (canvas[4 * i] !== rgb[3 * i] || canvas[4 * i + 1] !== rgb[3 * i + 1] || canvas[4 * i + 2] !== rgb[3 * i + 2] || canvas[4 * i + 3] !== 255) {
      found.push(`(${x},${y})`);
    }
  }
  return found;
}

function textOf(memory, cellsOffset, unicode) {
  const rows = [];
  for (let r = 0; r < 25; ++r) {
    let row = "";
    for (let c = 0; c < 80; ++c) row += unicode(memory[cellsOffset + (r * 80 + c) * 4]);
    rows.push(row);
  }
  return rows;
}

// The report time group the browser shows, as a native start time that gives the same one.
function nativeStart(rows) {
  const now = new Date();
  const m = /METAR KQZV (\d\d)(\d\d)56Z/.exec(rows[12] || "");
  if (!m) return Math.floor(now.getTime() / 1000);
  let month = now.getUTCMonth();
  if (+m[1] > now.getUTCDate()) month -= 1;
  return Date.UTC(now.getUTCFullYear(), month, +m[1], +m[2] + 1, 0, 0) / 1000;
}

// The canvas against the native raster of the video memory it shows, in the
// blink phase the page is held in; then, with a `trainee`, against the screen the
// native programs show after the same keys (the `clock` cells, [row, first, last],
// excepted: the native walk's clock runs on virtual time).
async function expectNativePixels(page, name, { phase = "on", trainee = null, clock = [] } = {}) {
  const shot = await page.evaluate(() => window.veskSnapshot());
  const memoryFile = join(artifacts, `${name}.vm`);
  const memory = Buffer.from(shot.videoMemory, "base64");
  writeFileSync(memoryFile, memory);
  const canvas = Buffer.from(shot.canvas, "base64");
  assert.equal(canvas.length, WIDTH * HEIGHT * 4);
  await page.locator("#screen").screenshot({ path: join(artifacts, `${name}.png`) });

  const own = differingPixels(canvas, nativeRaster(memoryFile, join(artifacts, `${name}.rgb`), phase));
  assert.equal(own.length, 0, `${name}: ${own.length} pixels differ from the native raster, first at ${own[0]}`);
  const colours = new Set();
  for (let i = 0; i < canvas.length; i += 4) colours.add((canvas[i] << 16) | (canvas[i + 1] << 8) | canvas[i + 2]);
  assert.ok(colours.size >= 3, `${name}: the canvas shows only ${colours.size} colours`);
  if (!trainee) return;

  const walkFile = join(artifacts, `${name}.native.vm`);
  execFileSync(walkTool, [String(nativeStart(shot.text)), walkFile, ...trainee.steps, "wait:10"]);
  const walked = readFileSync(walkFile);
  assert.equal(walked.length, memory.length);
  const masked = (row, col) => clock.some(([r, first, last]) => r === row && col >= first && col <= last);
  const unicode = (code) => String.fromCodePoint(code < 32 || code > 126 ? 0xb7 : code);
  const nativeText = textOf(walked, shot.cellsOffset, unicode);
  const pageText = textOf(memory, shot.cellsOffset, unicode);
  const rowsDiffering = pageText.map((row, i) => [i + 1, row, nativeText[i]]).filter(([r, a, b]) =>
    [...a].some((ch, c) => ch !== b[c] && !masked(r, c + 1)));
  assert.deepEqual(rowsDiffering, [], `${name}: the native programs show other text`);
  const walkedPixels = differingPixels(canvas, nativeRaster(walkFile, join(artifacts, `${name}.native.rgb`), phase), masked);
  assert.equal(walkedPixels.length, 0, `${name}: ${walkedPixels.length} pixels differ from the native walk's screen, first at ${walkedPixels[0]}`);
}

test("a trainee's walk from the title screen into section 2 and back", async (t) => {
  const { page, errors } = await openPage();
  const trainee = new Trainee(page);
  const titleClock = [[1, 1, 23]];
  const clock = [[2, 1, 23]];

  await t.test("title screen, with the audible alarm and F11 from the page's button", async () => {
    const clock = /^\d\d:\d\d:\d\d \d\d\/\d\d\/\d\d \d\d\d\dZ$/;
    const rows = await waitFor(page, "the title prompt and its clock", (r) =>
      shows(23, 2, "Press the <SPACE BAR> to begin or <F2> for the main menu:")(r) && clock.test(at(r, 1, 1, 23)));
    expectAt(rows, 1, 25, "*** HOURLY PENDING ***");
    expectAt(rows, 1, 53, " HALDRIM MID-CONTINENT ARPT ");
    const s = await state(page);
    assert.equal(s.program, "vesktut");
    assert.deepEqual([s.programsIn, s.drawing], ["worker", "worker"], "the programs run in their worker, which draws the canvas");
    assert.ok(s.tones > 0, "the alarm beeps");
    assert.equal(s.audio, "none", "no audio before the trainee pressed a key or clicked");
    await expectNativePixels(page, "01-title", { trainee, clock: titleClock });
    await trainee.functionKeyButton(11, 133);
    await waitFor(page, "the alarm switched off", shows(22, 2, "CURRENT AUDIBLE ALARM DISABLED"));
    assert.notEqual((await state(page)).audio, "none", "the click opened the audio");
  });

  await t.test("the canvas is shown at 4:3 and scaled without smoothing", async () => {
    const look = await page.evaluate(() => {
      const canvas = document.getElementById("screen");
      const box = canvas.getBoundingClientRect();
      return { ratio: box.width / box.height, rendering: getComputedStyle(canvas).imageRendering, focused: document.activeElement === canvas };
    });
    assert.ok(Math.abs(look.ratio - 4 / 3) < 0.01, `aspect ${look.ratio}`);
    assert.equal(look.rendering, "pixelated");
    assert.ok(look.focused, "the canvas has the focus");
  });

  await t.test("About and notes screens", async () => {
    await trainee.press("Space");
    let rows = await waitFor(page, "the About screen", shows(1, 1, "About this tutorial program...."));
    await waitFor(page, "the About prompt", shows(23, 50, " Press ENTER to continue..."));
    await expectNativePixels(page, "02-about", { trainee });
    await trainee.press("Enter");
    rows = await waitFor(page, "the notes screen", shows(22, 1, "<ENTER>"));
    expectAt(rows, 3, 2, "A few notes on the operation of this program:");
    await expectNativePixels(page, "03-notes", { trainee });
  });

  await t.test("main menu, then 2 hands over to the supplement on the same screen", async () => {
    await trainee.press("Enter");
    const rows = await waitFor(page, "the main menu", shows(22, 12, "Press a menu choice or <ESC> to exit the program:"));
    expectAt(rows, 3, 30, "The VESK tutorial main menu");
    expectAt(rows, 10, 17, "The Operator Interface Device (OID) and the One-minute Screen");
    await expectNativePixels(page, "04-main-menu", { trainee });
    await trainee.press("Digit2");
    await waitFor(page, "the hand-over to vesksup", (r, s) => s.program === "vesksup" && s.chains.length === 1 && s.chains[0].screenKept !== undefined);
    const s = await state(page);
    assert.deepEqual(s.chains, [{ from: "vesktut", to: "vesksup", screenKept: true }]);
  });

  await t.test("section 2 up to the SIGN request", async () => {
    await enterUntil(trainee, "the SIGN request", shows(16, 40, " Press the SIGN key on your numeric  "), 20);
    const rows = await waitFor(page, "the blinking dots", shows(17, 40, " keypad to sign on to the system...  "));
    assert.match(at(rows, 2, 1, 23), /^\d\d:\d\d:\d\d \d\d\/\d\d\/\d\d \d\d\d\dZ$/);
    assert.match(at(rows, 13, 2, 70), /^METAR KQZV \d{4}56Z AUTO 18017KT 10SM BKN080 21\/04 A3001 RMK AO2 SLP155$/);
    await expectNativePixels(page, "05-sign-request", { trainee, clock });
  });

  await t.test("blinking text in both phases, and the page's blink timer at its 267 ms phase", async () => {
    await page.evaluate(() => window.veskFreezeBlink(false));
    await expectNativePixels(page, "05-sign-request-blink-off", { phase: "off" });
    // Left to itself the page flips the phase every 267 ms while the screen stands still: both looks of
    // the dots reach the canvas, and the blink's wake-ups, over a span the runner's own clock measures,
    // come no faster than one a phase.
    await page.evaluate(() => window.veskFreezeBlink(null));
    const dots = () => page.evaluate(async () => (await window.veskCanvasPixels(72 * 8, 16 * 14, 24, 14)).join(","));
    const counts = () => page.evaluate(() => window.veskCounts());
    const first = await counts();
    const looks = new Set();
    let last = first;
    const end = Date.now() + patient(30000);
    while (last.wakeups.blink - first.wakeups.blink < 6 || looks.size < 2) {
      assert.ok(Date.now() < end, `the blink went on: ${looks.size} looks, ${last.wakeups.blink - first.wakeups.blink} wake-ups`);
      looks.add(await dots());
      last = await counts();
      await page.waitForTimeout(20);
    }
    await page.evaluate(() => window.veskFreezeBlink(true));
    const wakeups = last.wakeups.blink - first.wakeups.blink;
    const span = last.at - first.at;
    assert.equal(looks.size, 2, "the dots in two looks only");
    assert.ok(wakeups <= span / 267 + 1, `${wakeups} blink wake-ups in ${Math.round(span)} ms`);
  });

  await t.test("signing on with the keyboard's numeric keypad, initials and password", async () => {
    await trainee.press("Numpad1");
    await waitFor(page, "the initials prompt", shows(19, 3, "       ENTER YOUR INITIALS    "));
    expectAt(await screen(page), 23, 60, "SIGN ");
    await expectNativePixels(page, "06-initials-with-cursor", { trainee, clock });
    await trainee.type("abc");
    await trainee.press("Enter");
    await waitFor(page, "the password hint", shows(9, 54, "The password for this    "));
    expectAt(await screen(page), 19, 33, "ABC");
    await trainee.type("tolm");
    expectAt(await waitFor(page, "four asterisks", shows(21, 33, "****")), 10, 65, "TOLM");
    await trainee.press("Enter");
    await waitFor(page, "the user list", (r) => /OID1 ABC \(OBS\)/.test(r[17]));
    const rows = await waitFor(page, "the explanation of the sign-on", (r) => shows(14, 5, " After you sign on,")(r) && /<ENTER>/.test(r[23]));
    expectAt(rows, 19, 67, "GENOB");
    await expectNativePixels(page, "07-signed-on", { trainee, clock });
  });

  await t.test("the close of section 2, and M back to the main menu", async () => {
    const rows = await enterUntil(trainee, "the closing choice", shows(16, 2, " This concludes the overview of the OID and the one-minute screen. "), 20);
    expectAt(rows, 20, 2, "          (M) for the Main Menu,");
    await expectNativePixels(page, "08-closing-choice", { trainee, clock });
    await trainee.press("KeyM"); // plain M: the tutorial's Caps Lock makes it "M"
    await waitFor(page, "the main menu again", (r, s) => s.program === "vesktut" && s.chains.length === 2 && shows(3, 30, "The VESK tutorial main menu")(r));
    const s = await state(page);
    assert.deepEqual(s.chains[1], { from: "vesksup", to: "vesktut", screenKept: true });
    await waitFor(page, "the menu prompt", shows(22, 12, "Press a menu choice or <ESC> to exit the program:"));
    await expectNativePixels(page, "09-main-menu-again", { trainee });
  });

  await t.test("a click on <ESC> ends the program and Start again starts afresh", async () => {
    // "<ESC>" stands at columns 35-39 of row 22. The pointer moves there with the
    // mouse; the button goes down and up within one task of the page, so the
    // program reads the mouse only after the release.
    const box = await page.locator("#screen").boundingBox();
    const x = box.x + ((34 + 0.5) * 8 * box.width) / WIDTH;
    const y = box.y + ((21 + 0.5) * 14 * box.height) / HEIGHT;
    await page.mouse.move(x, y);
    await page.evaluate(([clientX, clientY]) => {
      const canvas = document.getElementById("screen");
      for (const [type, buttons] of [["pointerdown", 1], ["pointerup", 0]]) {
        canvas.dispatchEvent(new PointerEvent(type, { clientX, clientY, buttons, bubbles: true }));
      }
    }, [x, y]);
    await waitFor(page, "the program's end", (r, s) => s.endStatus === 0 && !s.running);
    assert.equal(await page.isVisible("#start-again"), true);
    await page.click("#start-again");
    await waitFor(page, "the title screen again", (r, s) => s.running && shows(23, 2, "Press the <SPACE BAR> to begin")(r));
    assert.equal(await page.isVisible("#start-again"), false);
  });

  assert.deepEqual(errors, []);
  await page.close();
});

test("an error in the program worker, thrown or a failed promise, is said on the page, not swallowed", async () => {
  const { page } = await openPage();
  await waitFor(page, "the title prompt", shows(23, 2, "Press the <SPACE BAR> to begin"));
  const [worker] = page.workers();
  for (const fault of ["thrown in the worker", "a promise of the worker"]) {
    await worker.evaluate((what) => {
      if (what.startsWith("thrown")) setTimeout(() => { throw new Error(what); });
      else Promise.reject(new Error(what));
    }, fault);
    await waitFor(page, `the error ${fault} told`, (r, s) => (s.problem || "").includes(fault));
    assert.match(await page.textContent("#start-status"), new RegExp(fault));
  }
  await page.close();
});

test("a hand-over to a module the page lacks is the program's error 53", async () => {
  const { page, errors } = await openPage("?missing=vesksup");
  await waitFor(page, "the title prompt", shows(23, 2, "Press the <SPACE BAR> to begin"));
  await page.click("button[data-function='2']");
  await waitFor(page, "the main menu", shows(22, 12, "Press a menu choice or <ESC>"));
  await page.click("button[data-keypad='2']"); // the on-page keypad
  const rows = await waitFor(page, "the error screen", (r) => r.some((row) => row.includes("Unexpected Error.  Error Number:  53")));
  assert.ok(rows.some((row) => row.includes("Returning to System")));
  await waitFor(page, "the program's end", (r, s) => !s.running && s.endStatus !== null);
  assert.deepEqual((await state(page)).chains, []);
  assert.deepEqual(errors, []);
  await page.close();
});

// The programs run in their worker and it draws the canvas; where the canvas cannot be handed to a
// worker, the worker sends the changed rectangles and the page puts them; where the worker does not
// start, the programs run on the page itself. With `late`, the worker's file is held back until
// the test saw that nothing started without it. Each in a context of its own without the service
// worker (the routes do not see what it serves). `prepare(page, held)` runs before the page loads;
// `held` is settled when the file may come.
const workerFile = (answer) => (page, held, asked) =>
  page.route(/program_worker\.js/, async (route) => {
    asked();
    await held;
    return answer ? route.continue() : route.fulfill({ status: 404 });
  });
for (const { name, prepare, programsIn, drawing, late = false } of [
  { name: "no-offscreen", prepare: (page) => page.addInitScript(() => delete HTMLCanvasElement.prototype.transferControlToOffscreen), programsIn: "worker", drawing: "page" },
  { name: "worker-missing", prepare: (page) => page.route(/program_worker\.js/, (route) => route.fulfill({ status: 404 })), programsIn: "page", drawing: "page" },
  { name: "worker-missing-late", prepare: workerFile(false), programsIn: "page", drawing: "page", late: true },
  { name: "worker-late", prepare: workerFile(true), programsIn: "worker", drawing: "worker", late: true },
]) {
  test(`the screen drawn by the ${drawing} (${name})`, async () => {
    const context = await browser.newContext({ serviceWorkers: "block" });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    let release, asked;
    const workerAsked = new Promise((resolve) => (asked = resolve));
    await prepare(page, new Promise((resolve) => (release = resolve)), asked);
    await page.goto(browser.url);
    await page.evaluate(() => window.veskFreezeBlink(true));
    if (late) {
      // The page has asked for the worker; in the half second after, nothing starts without it.
      await workerAsked;
      await page.waitForTimeout(500);
      const s = await state(page);
      assert.deepEqual([s.programsIn, s.program, await screen(page)], [null, null, []], "nothing started before the worker's answer");
    }
    release();
    await waitFor(page, "the title prompt", shows(23, 2, "Press the <SPACE BAR> to begin"));
    const s = await state(page);
    assert.deepEqual([s.programsIn, s.drawing], [programsIn, drawing]);
    await expectNativePixels(page, `${name}-title`);
    await page.keyboard.press("Space");
    await waitFor(page, "the About prompt", shows(23, 50, " Press ENTER to continue..."));
    await expectNativePixels(page, `${name}-about`);
    assert.deepEqual(errors, []);
    await context.close();
  });
}
