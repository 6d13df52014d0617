// The SCORM packages in a learning system, in headless Chromium: a test page (lms.html)
// plays the LMS with scorm-again's runtime API and loads each package's launch page, from
// the unzipped package, in a frame. Section 1 is walked to its end by keys, the end and a
// second walk after "Start again" follow in the same session, and the course frame is left:
// an LMS whose server takes 2.5 s to answer each commit records all of it, every call
// answered without an error. A second load with sections done shows the resume panel (a
// screen reader told of it through the page's status) and goes on with the next section; a
// course the LMS holds as completed stays completed; an API that answers "false" or values
// that are no text leaves the walk as it was, with the status line; a package without an LMS says so, one in a window of its own finds it through
// its opener; a 5 s Initialize never delays the first frame. The panel and the status lines
// fit phones and a tablet, the longer line every touch size, with nothing to scroll.
//   VESK_SCORM_PACKAGES=build-web/scorm node --test web/test/scorm.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";
import { NOT_RECORDED, NO_LMS_FOUND } from "../scorm.js";
import { openBrowser, PAGES_AT_ONCE, patient } from "./browser.mjs";
import { axeViolations, screen, shows, state, waitFor } from "./page_reading.mjs";
import { TOUCH_SIZES } from "./touch_sizes.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const packages = resolve(process.env.VESK_SCORM_PACKAGES || "build-web/scorm");
const EDITIONS = { "1.2": "vesk-tutorial-scorm12.zip", 2004: "vesk-tutorial-scorm2004.zip" };
const CLOSE_LINE = "       F10 to EXIT the program.";

// What each edition must have committed at the end of section 1, and its names.
const COMMITTED = {
  "1.2": {
    values: { "cmi.core.lesson_status": "incomplete", "cmi.core.lesson_location": "1", "cmi.suspend_data": "done:1" },
    sessionTime: ["cmi.core.session_time", /^\d{4}:[0-5]\d:[0-5]\d\.\d\d$/],
    exit: "cmi.core.exit",
    status: "cmi.core.lesson_status",
    mode: "cmi.core.lesson_mode",
    held: (record) => record.core.lesson_status,
  },
  2004: {
    values: { "cmi.completion_status": "incomplete", "cmi.progress_measure": "0.25", "cmi.location": "1", "cmi.suspend_data": "done:1" },
    sessionTime: ["cmi.session_time", /^PT\d+H\d+M\d+\.\d\dS$/],
    exit: "cmi.exit",
    status: "cmi.completion_status",
    mode: "cmi.mode",
    held: (record) => record.completion_status,
  },
};
// Every value that kinds of LMS have been seen to answer in place of text.
const HOSTILE_KINDS = ["throwing toString", "throwing toPrimitive", "null prototype", "throwing Proxy", "number", "null"];
const SLOW_SERVER_MS = 2500;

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

const query = (parameters) => new URLSearchParams(parameters).toString();

// The LMS page with the package's launch page in its frame. With `server` the LMS's server
// answers each commit (and the terminating beacon) after `server.ms`; what it was sent is in
// `server.received`.
async function openCourse(edition, parameters = {}, contextOptions = {}, server = null) {
  const context = await browser.newContext(contextOptions);
  // Each page's live regions as its HTML has them, before its scripts run.
  await context.addInitScript(() =>
    document.addEventListener("readystatechange", () => (window.liveAtLoad = [...document.querySelectorAll("[aria-live], [role=status]")]), { once: true }),
  );
  if (server) {
    server.received = [];
    await context.route("**/commit", async (route) => {
      server.received.push(JSON.parse(route.request().postData()));
      await new Promise((resolve) => setTimeout(resolve, server.ms));
      await route.fulfill({ contentType: "application/json", body: JSON.stringify({ result: true, errorCode: 0 }) });
    });
  }
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${browser.url}lms.html?${query({ edition, package: edition, ...(server ? { server: "" } : {}), ...parameters })}`);
  const frame = await (await page.waitForSelector("#sco")).contentFrame();
  await frame.waitForFunction(() => typeof window.veskState === "function");
  return { context, page, frame, errors };
}

// The package's launch page on its own, with no LMS above it.
async function openAlone(edition, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${browser.url}${edition}/index.html`);
  await page.waitForFunction(() => typeof window.veskState === "function");
  return { context, page, frame: page, errors };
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

// The frame's page as laid out: whether it scrolls, where the parts end, the lines of the status
// and whether all of them are inside the viewport.
const layout = (frame) =>
  frame.evaluate(() => {
    const bottom = (id) => document.getElementById(id).getBoundingClientRect().bottom;
    // The lines the learning system's text takes: one rectangle a line of its text node.
    const status = document.createRange();
    status.selectNodeContents(document.getElementById("learning-status").firstChild ?? document.createTextNode(""));
    const lines = [...status.getClientRects()];
    return {
      scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
      height: innerHeight,
      bottoms: Object.fromEntries(["screen", "settings", "resume", "status"].filter((id) => document.getElementById(id)).map((id) => [id, bottom(id)])),
      statusLines: lines.length,
      statusShown: lines.every((r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight),
    };
  });

// Three frames: the typing keys' fold, tried a frame after the keys' space changed, is done.
const settled = (frame) => frame.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(done)))));

const TOUCH_LAYOUTS = [
  ["a phone upright", { width: 390, height: 844 }],
  ["a phone held sideways", { width: 844, height: 390 }],
  ["a tablet upright", { width: 768, height: 1024 }],
];


// The course as the LMS's player closes it: the frame goes to another page.
const leave = (page) => page.evaluate(() => (document.getElementById("sco").src = "about:blank"));

// The calls the course made that an LMS would log as failed: an answer other than "true"
// (any text for GetValue) or an error code after it.
const failedCalls = (log) => log.filter((c) => c.error !== "0" || (!/GetValue$/.test(c.method) && c.answer !== "true"));

// The live region (its role and politeness) that holds the text `name` in Chromium's
// accessibility tree of the course's frame, as a screen reader gets it; null where none does.
async function liveRegionOf(page, name) {
  const cdp = await page.context().newCDPSession(page);
  const { frameTree } = await cdp.send("Page.getFrameTree");
  const { nodes } = await cdp.send("Accessibility.getFullAXTree", { frameId: frameTree.childFrames[0].frame.id });
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const live = (n) => n.properties?.find((p) => p.name === "live")?.value.value;
  for (let n = nodes.find((m) => m.role?.value === "StaticText" && m.name?.value === name); n; n = byId.get(n.parentId)) {
    if (live(n)) return `${n.role.value} ${live(n)}`;
  }
  return null;
}

const firstFrame = (frame) => frame.waitForFunction(() => window.veskState().firstFrameMs).then((ms) => ms.jsonValue());

describe("the SCORM packages in a learning system", { concurrency: PAGES_AT_ONCE }, () => {
  test("the resume panel and the status lines fit a phone upright and sideways and a tablet, the longer line every touch size", async () => {
    const earlier = JSON.stringify({ "cmi.suspend_data": "done:1", "cmi.location": "2" });
    for (const [what, viewport] of TOUCH_LAYOUTS) {
      const options = { viewport, hasTouch: true, isMobile: true };
      {
        const { context, frame, page } = await openCourse("2004", { earlier }, options);
        await frame.locator("#resume").waitFor();
        const { scrolls, height, bottoms } = await layout(frame);
        assert.equal(scrolls, false, `${what}: the page does not scroll with the resume panel`);
        for (const [id, bottom] of Object.entries(bottoms)) assert.ok(bottom <= height, `${what}: #${id} ends at ${bottom}, below ${height}`);
        // The screen's program takes Tab: the way is seen backwards, from the switch.
        await frame.focus("#screen-reader");
        await page.keyboard.press("Shift+Tab");
        assert.equal(await frame.evaluate(() => document.activeElement.id), "screen", `${what}: the switch is the Tab stop after the screen`);
        await context.close();
      }
      const { context, frame } = await openCourse("2004", { answers: "false" }, options);
      await firstFrame(frame);
      const { scrolls, height, bottoms, statusLines } = await layout(frame);
      assert.equal(scrolls, false, `${what}: the page does not scroll with a failing LMS's line`);
      assert.equal(statusLines, 1, `${what}: a failing LMS's line`);
      assert.ok(bottoms.status <= height, `${what}: a failing LMS's line ends at ${bottoms.status}, below ${height}`);
      await context.close();
    }
    // The longer line of a package without an LMS, at every touch size the page is laid out
    // for, with the typing keys as they come and switched.
    await Promise.all(
      TOUCH_SIZES.map(async ([viewport]) => {
        const { context, frame } = await openAlone("2004", { viewport, hasTouch: true, isMobile: true });
        await firstFrame(frame);
        for (const switched of [false, true]) {
          if (switched) await frame.locator("#show-typing").tap();
          await settled(frame);
          const what = `${viewport.width}x${viewport.height}, the typing keys ${(await frame.$eval("#typing", (t) => t.hidden)) ? "hidden" : "shown"}`;
          const { scrolls, statusLines, statusShown } = await layout(frame);
          assert.equal(await statusLine(frame), NO_LMS_FOUND, what);
          assert.equal(scrolls, false, `${what}: the page does not scroll with the line of a package without an LMS`);
          assert.ok(statusLines <= 2 && statusShown, `${what}: the line takes ${statusLines} lines, all shown: ${statusShown}`);
        }
        await context.close();
      }),
    );
  });

  for (const edition of Object.keys(EDITIONS)) {
    const expected = COMMITTED[edition];

    test(`SCORM ${edition}: an LMS whose server answers after ${SLOW_SERVER_MS / 1000} s records the whole walk, "Start again" and the leaving, no call failing`, async () => {
      const server = { ms: SLOW_SERVER_MS };
      const { context, page, frame, errors } = await openCourse(edition, {}, {}, server);
      await firstFrame(frame);
      assert.equal(await frame.evaluate(() => !!document.getElementById("resume")), false, "no resume panel at a first start");
      await walkSection1(page, frame);
      await page.waitForFunction(() => window.commits.length === 1);
      const committed = await page.evaluate(() => window.commits[0]);
      for (const [name, value] of Object.entries(expected.values)) assert.equal(committed[name], value, name);
      const [timeName, timeFormat] = expected.sessionTime;
      assert.match(committed[timeName], timeFormat, timeName);
      // F10 ends the tutorial: its end is committed, suspended while not complete; the session goes on.
      await page.keyboard.press("F10");
      await page.waitForFunction(() => window.commits.length === 2);
      assert.equal((await page.evaluate(() => window.commits[1]))[expected.exit], "suspend");
      assert.equal(await statusLine(frame), "");
      await frame.click("#start-again");
      await walkSection1(page, frame);
      await page.waitForFunction(() => window.commits.length === 3);
      const again = await page.evaluate(() => window.commits[2]);
      for (const [name, value] of Object.entries(expected.values)) assert.equal(again[name], value, `again: ${name}`);
      await leave(page);
      await page.waitForFunction(() => window.terminated);
      const log = await page.evaluate(() => window.log);
      assert.deepEqual(failedCalls(log), []);
      const methods = log.map((c) => c.method.replace(/^LMS/, ""));
      assert.equal(methods.filter((m) => m === "Initialize").length, 1, "one session");
      assert.deepEqual(methods.slice(-2), ["SetValue", edition === "1.2" ? "Finish" : "Terminate"], "leaving sets the values and terminates, without a commit of its own");
      assert.equal(methods.filter((m) => m === "Commit").length, 3, "section 1, the end, section 1 again");
      // What the LMS's server was sent last, by the terminating beacon.
      assert.equal(server.received.length, 4);
      const stored = server.received.at(-1).cmi;
      assert.equal(edition === "1.2" ? stored.core.exit : stored.exit, "suspend");
      assert.equal(stored.suspend_data, "done:1");
      assert.equal(expected.held(stored), "incomplete");
      assert.deepEqual(errors, []);
      await context.close();
    });

    test(`SCORM ${edition}: sections done given back with a blank after them show the resume panel beside the title, and it goes on with the next section`, async () => {
      const { context, page, frame, errors } = await openCourse(edition, { earlier: JSON.stringify({ "cmi.suspend_data": "done:1,2 " }) });
      const panel = frame.locator("#resume");
      await panel.waitFor();
      const text = await panel.innerText();
      assert.match(text, /1\. VESK System Overview: done/);
      assert.match(text, /2\. The Operator Interface Device \(OID\) and the One-minute Screen: done/);
      assert.match(text, /3\. Issuing SPECI Reports, and Editing Observations: not done/);
      // The screen keeps the focus; a screen reader is told of the panel by a line in a live
      // region that the page had before the panel came (one that comes with its text is not read).
      assert.equal(await frame.evaluate(() => document.activeElement.id), "screen");
      const told = "Your progress, beside the screen: sections 1, 2 done. Go to section 3, or Go on at the title.";
      assert.equal(await liveRegionOf(page, told), "status polite");
      const inRegionAtLoad = (line) => {
        const holder = [...document.querySelectorAll("body *")].find((e) => !e.childElementCount && e.textContent === line);
        return window.liveAtLoad.some((region) => region.contains(holder));
      };
      assert.equal(await frame.evaluate(inRegionAtLoad, told), true, "the line is in a live region of the page as loaded");
      assert.deepEqual(await axeViolations(frame, "the resume panel"), []);
      await waitFor(frame, "the title screen beside the panel", shows(23, 2, "Press the <SPACE BAR> to begin"));
      await panel.getByRole("button", { name: "Go to section 3" }).click();
      // F2 and "3" in the main menu, then section 3 in vesksup draws over it.
      const inMenu = (rows) => rows.some((row) => row.includes("Press a menu choice"));
      await waitFor(frame, "section 3 in vesksup", (rows, s) => s.program === "vesksup" && !inMenu(rows) && rows.some((row) => row.includes("Section 3")));
      assert.deepEqual((await state(frame)).chains.map((c) => [c.from, c.to]), [["vesktut", "vesksup"]]);
      assert.equal(await frame.evaluate(() => !!document.getElementById("resume")), false);
      assert.equal(await statusLine(frame), "", "the line goes with the panel");
      assert.deepEqual(errors, []);
      await context.close();
    });

    test(`SCORM ${edition}: a course the LMS holds as completed stays completed after a walk; in review mode only the time is set`, async () => {
      const completed = await openCourse(edition, { earlier: JSON.stringify({ [expected.status]: "completed" }) });
      const review = await openCourse(edition, { earlier: JSON.stringify({ [expected.mode]: "review", "cmi.suspend_data": "done:1" }) });
      await walkSection1(completed.page, completed.frame);
      await completed.page.waitForFunction(() => window.commits.length === 1);
      assert.equal(await completed.frame.evaluate(() => !!document.getElementById("resume")), false, "no sections known: no panel");
      await review.frame.locator("#resume").waitFor();
      for (const { context, page, errors } of [completed, review]) {
        await leave(page);
        await page.waitForFunction(() => window.terminated);
        assert.deepEqual(failedCalls(await page.evaluate(() => window.log)).filter((c) => c.error !== "403" || page !== completed.page), [], "no failing call (the completed course has no suspend data to give: 403)");
        assert.deepEqual(errors, []);
      }
      assert.equal(expected.held(await completed.page.evaluate(() => window.record())), "completed");
      const sets = (log) => log.filter((c) => /SetValue$/.test(c.method)).map((c) => c.args[0]);
      assert.equal(sets(await completed.page.evaluate(() => window.log)).includes(expected.status), false);
      assert.deepEqual(new Set(sets(await review.page.evaluate(() => window.log))), new Set([expected.sessionTime[0]]));
      await Promise.all([completed.context.close(), review.context.close()]);
    });

    test(`SCORM ${edition}: an API that answers "false" to everything leaves the walk as it was`, async () => {
      const good = await openCourse(edition);
      const goodClose = await walkSection1(good.page, good.frame);
      await good.context.close();
      const { context, page, frame, errors } = await openCourse(edition, { answers: "false" });
      await firstFrame(frame);
      assert.equal(await statusLine(frame), NOT_RECORDED);
      assert.deepEqual(await walkSection1(page, frame), goodClose);
      assert.equal(await statusLine(frame), NOT_RECORDED);
      assert.equal(await page.evaluate(() => window.calls), 1, "nothing more is asked of an LMS that did not start");
      assert.deepEqual(errors, []);
      await context.close();
    });

    test(`SCORM ${edition}: answers that are no text, in Initialize, GetValue or SetValue, leave the walk running with the status line`, async () => {
      const cases = [];
      for (const method of ["Initialize", "GetValue", "SetValue"]) for (const kind of HOSTILE_KINDS) cases.push(`${method}:${kind}`);
      await Promise.all(
        cases.map(async (hostile) => {
          const { context, page, frame, errors } = await openCourse(edition, { hostile });
          await frame.focus("#screen");
          await waitFor(frame, `the title screen (${hostile})`, shows(23, 2, "Press the <SPACE BAR> to begin"));
          await page.keyboard.press("Space");
          await waitFor(frame, `the About screen (${hostile})`, shows(1, 1, "About this tutorial program...."));
          assert.equal(await statusLine(frame), NOT_RECORDED, hostile);
          assert.deepEqual(errors, [], hostile);
          await context.close();
        }),
      );
    });
  }

  test("a package without an LMS says so, and its programs run", async () => {
    for (const edition of Object.keys(EDITIONS)) {
      const { context, page, frame, errors } = await openAlone(edition);
      await frame.focus("#screen");
      await waitFor(frame, "the title screen", shows(23, 2, "Press the <SPACE BAR> to begin"));
      await page.keyboard.press("Space");
      await waitFor(frame, "the About screen", shows(1, 1, "About this tutorial program...."));
      assert.equal(await statusLine(frame), NO_LMS_FOUND, edition);
      assert.deepEqual(errors, [], edition);
      await context.close();
    }
  });

  test("a package in a window of its own finds the LMS through its opener; closing the window terminates, no call failing", async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const [course] = await Promise.all([context.waitForEvent("page"), page.goto(`${browser.url}lms.html?${query({ edition: "1.2", package: "1.2", window: "" })}`)]);
    const errors = [];
    course.on("pageerror", (error) => errors.push(error.message));
    await course.waitForFunction(() => window.veskState && window.veskState().firstFrameMs);
    await page.waitForFunction(() => window.log.some((c) => c.method === "LMSSetValue"));
    await page.evaluate(() => window.sco.close());
    await page.waitForFunction(() => window.terminated);
    const log = await page.evaluate(() => window.log);
    assert.deepEqual(failedCalls(log), []);
    assert.equal(log.at(-1).method, "LMSFinish");
    assert.equal(log.filter((c) => c.method === "LMSCommit").length, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("an Initialize that takes 5 s leaves the first frame within 1 s of a launch without an LMS", async () => {
    const [alone, slow] = await Promise.all([openAlone("2004"), openCourse("2004", { initializeMs: 5000 })]);
    const [aloneMs, slowMs] = await Promise.all([firstFrame(alone.frame), firstFrame(slow.frame)]);
    assert.ok(slowMs < aloneMs + patient(1000), `first frame at ${slowMs} ms with the slow LMS, ${aloneMs} ms without`);
    await slow.page.waitForFunction(() => window.log.length > 1);
    assert.deepEqual(failedCalls(await slow.page.evaluate(() => window.log)), []);
    assert.equal(await statusLine(slow.frame), "");
    assert.deepEqual([...alone.errors, ...slow.errors], []);
    await Promise.all([alone.context.close(), slow.context.close()]);
  });
});
