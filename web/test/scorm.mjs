// The SCORM packages in a learning system, in headless Chromium: a test page (lms.html)
// plays the LMS with scorm-again's runtime API and loads each package's launch page, from
// the unzipped package, in a frame. Section 1 is walked to its end by keys and the data
// committed is checked; a second load with that data shows the resume panel and goes on with
// section 2; an API that answers "false" to everything leaves the walk as it was.
//
//   VESK_SCORM_PACKAGES=build-web/scorm node --test web/test/scorm.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";
import { NOT_RECORDED } from "../scorm.js";
import { openBrowser, PAGES_AT_ONCE, patient } from "./browser.mjs";
import { screen, shows, state, waitFor } from "./page_reading.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const packages = resolve(process.env.VESK_SCORM_PACKAGES || "build-web/scorm");
const EDITIONS = { "1.2": "vesk-tutorial-scorm12.zip", 2004: "vesk-tutorial-scorm2004.zip" };
const CLOSE_LINE = "       F10 to EXIT the program.";

// What each edition must have committed at the end of section 1.
const COMMITTED = {
  "1.2": {
    values: { "cmi.core.lesson_status": "incomplete", "cmi.core.lesson_location": "1", "cmi.suspend_data": "done:1" },
    sessionTime: ["cmi.core.session_time", /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/],
    exit: "cmi.core.exit",
    earlier: (c) => ({ "cmi.suspend_data": c["cmi.suspend_data"], "cmi.core.lesson_location": c["cmi.core.lesson_location"] }),
  },
  2004: {
    values: {
      "cmi.completion_status": "incomplete",
      "cmi.progress_measure": "0.25",
      "cmi.success_status": "unknown",
      "cmi.location": "1",
      "cmi.suspend_data": "done:1",
    },
    sessionTime: ["cmi.session_time", /^PT\d+H\d+M\d+\.\d\dS$/],
    exit: "cmi.exit",
    earlier: (c) => ({ "cmi.suspend_data": c["cmi.suspend_data"], "cmi.location": c["cmi.location"] }),
  },
};

let browser;
let root;
before(async () => {
  root = mkdtempSync(join(tmpdir(), "vesk-lms-"));
  copyFileSync(join(here, "lms.html"), join(root, "lms.html"));
  copyFileSync(join(here, "../node_modules/scorm-again/dist/scorm-again.min.js"), join(root, "scorm-again.min.js"));
  for (const [edition, zip] of Object.entries(EDITIONS))
    execFileSync("python3", ["-m", "zipfile", "-e", join(packages, zip), join(root, edition)]);
  browser = await openBrowser(root);
});
after(async () => {
  if (browser) await browser.close();
  if (root) rmSync(root, { recursive: true, force: true });
});

// The LMS page with the package's launch page in its frame.
async function openCourse(edition, query = "", contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${browser.url}lms.html?edition=${edition}&package=${edition}${query}`);
  const frame = await (await page.waitForSelector("#sco")).contentFrame();
  await frame.waitForFunction(() => typeof window.veskState === "function");
  return { context, page, frame, errors };
}

// Title, About, notes, "1" in the main menu, then section 1 to its closing choice: X and
// Enter over and over cut every pause short, pass every ENTER prompt and the offer of the
// sensor specifications, and do nothing at the choice. Returns the screen there.
async function walkSection1(page, frame) {
  await frame.focus("#screen");
  await waitFor(frame, "the title screen", shows(23, 2, "Press the <SPACE BAR> to begin"));
  await page.keyboard.press("Space");
  await waitFor(frame, "the About screen", shows(1, 1, "About this tutorial program...."));
  await page.keyboard.press("Enter");
  await waitFor(frame, "the notes screen", shows(3, 2, "A few notes on the operation of this program:"));
  await page.keyboard.press("Enter");
  await waitFor(frame, "the main menu", shows(22, 12, "Press a menu choice or <ESC>"));
  await page.keyboard.press("Digit1");
  const end = Date.now() + patient(180000);
  for (;;) {
    const rows = await screen(frame);
    if (rows.includes(CLOSE_LINE.padEnd(80))) return rows;
    assert.ok(Date.now() < end, `section 1 did not reach its end; screen:\n${rows.join("\n")}`);
    await page.keyboard.press("KeyX");
    await page.keyboard.press("Enter");
    await frame.waitForTimeout(20);
  }
}

const statusLine = (frame) => frame.evaluate(() => document.getElementById("status").textContent);

// The frame's page as laid out: whether it scrolls, where the parts end, the lines of the status.
const layout = (frame) =>
  frame.evaluate(() => {
    const bottom = (id) => document.getElementById(id).getBoundingClientRect().bottom;
    // The lines the learning system's text takes: one rectangle a line of its text node.
    const status = document.createRange();
    status.selectNodeContents(document.getElementById("learning-status").firstChild ?? document.createTextNode(""));
    return {
      scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
      height: innerHeight,
      bottoms: Object.fromEntries(["screen", "settings", "resume", "status"].filter((id) => document.getElementById(id)).map((id) => [id, bottom(id)])),
      statusLines: status.getClientRects().length,
    };
  });

const TOUCH_LAYOUTS = [
  ["a phone upright", { width: 390, height: 844 }],
  ["a phone held sideways", { width: 844, height: 390 }],
  ["a tablet upright", { width: 768, height: 1024 }],
];

describe("the SCORM packages in a learning system", { concurrency: PAGES_AT_ONCE }, () => {
  test("the resume panel and a failing LMS's line fit a phone, upright and sideways, and a tablet", async () => {
    const earlier = encodeURIComponent(JSON.stringify({ "cmi.suspend_data": "done:1", "cmi.location": "2" }));
    for (const [what, viewport] of TOUCH_LAYOUTS) {
      const options = { viewport, hasTouch: true, isMobile: true };
      {
        const { context, frame, page } = await openCourse("2004", `&earlier=${earlier}`, options);
        await frame.locator("#resume").waitFor();
        const { scrolls, height, bottoms } = await layout(frame);
        assert.equal(scrolls, false, `${what}: the page does not scroll with the resume panel`);
        for (const [id, bottom] of Object.entries(bottoms)) assert.ok(bottom <= height, `${what}: #${id} ends at ${bottom}, below ${height}`);
        await frame.focus("#screen");
        await page.keyboard.press("Tab");
        assert.equal(await frame.evaluate(() => document.activeElement.id), "screen-reader", `${what}: the switch is the Tab stop after the screen`);
        await context.close();
      }
      const { context, frame } = await openCourse("2004", "&answers=false", options);
      await frame.waitForFunction(() => window.veskState().firstFrameMs !== null);
      const { scrolls, height, bottoms, statusLines } = await layout(frame);
      assert.equal(scrolls, false, `${what}: the page does not scroll with the status line`);
      assert.equal(statusLines, 1, `${what}: the status is one line`);
      assert.ok(bottoms.status <= height, `${what}: the status ends at ${bottoms.status}, below ${height}`);
      await context.close();
    }
  });

  for (const edition of Object.keys(EDITIONS)) {
    const expected = COMMITTED[edition];

    test(`SCORM ${edition}: section 1 to its end is committed, and a second load resumes with section 2`, async () => {
      let committed;
      {
        const { context, page, frame, errors } = await openCourse(edition);
        assert.equal(await frame.evaluate(() => !!document.getElementById("resume")), false, "no resume panel at a first start");
        await walkSection1(page, frame);
        await page.waitForFunction(() => window.commits.length > 0);
        committed = await page.evaluate(() => window.commits.at(-1));
        for (const [name, value] of Object.entries(expected.values)) assert.equal(committed[name], value, name);
        const [timeName, timeFormat] = expected.sessionTime;
        assert.match(committed[timeName], timeFormat, timeName);
        // F10 ends the tutorial: the session ends, suspended while not complete.
        await page.keyboard.press("F10");
        await page.waitForFunction(() => window.terminated);
        assert.equal((await page.evaluate(() => window.commits.at(-1)))[expected.exit], "suspend");
        assert.equal(await statusLine(frame), "");
        assert.deepEqual(errors, []);
        await context.close();
      }
      const earlier = encodeURIComponent(JSON.stringify(expected.earlier(committed)));
      const { context, page, frame, errors } = await openCourse(edition, `&earlier=${earlier}`);
      const panel = frame.locator("#resume");
      await panel.waitFor();
      const text = await panel.innerText();
      assert.match(text, /1\. VESK System Overview: done/);
      assert.match(text, /2\. The Operator Interface Device \(OID\) and the One-minute Screen: not done/);
      assert.equal((await state(frame)).program, null, "the screen waits for the choice");
      await panel.getByRole("button", { name: "Go to section 2" }).click();
      // The main menu's choice, then section 2 in vesksup draws over it.
      const inMenu = (rows) => rows.some((row) => row.includes("Press a menu choice"));
      await waitFor(frame, "section 2 in vesksup", (rows, s) => s.program === "vesksup" && !inMenu(rows));
      assert.deepEqual((await state(frame)).chains.map((c) => [c.from, c.to]), [["vesktut", "vesksup"]]);
      assert.equal(await frame.evaluate(() => !!document.getElementById("resume")), false);
      assert.deepEqual(errors, []);
      await context.close();
    });

    test(`SCORM ${edition}: an API that answers "false" to everything leaves the walk as it was`, async () => {
      const good = await openCourse(edition);
      const goodClose = await walkSection1(good.page, good.frame);
      await good.context.close();
      const { context, page, frame, errors } = await openCourse(edition, "&answers=false");
      assert.equal(await statusLine(frame), NOT_RECORDED);
      assert.deepEqual(await walkSection1(page, frame), goodClose);
      assert.equal(await statusLine(frame), NOT_RECORDED);
      assert.equal(await page.evaluate(() => window.calls), 1, "nothing more is asked of an LMS that did not start");
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
