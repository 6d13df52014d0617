// The page's side of a learning system on fake windows: where the API is found, what is
// reported when, what of the LMS's record is kept, and what a failing LMS costs (one status
// line; no more calls after a failed start).
//
//   node --test web/test/scorm.test.mjs
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import {
  NOT_RECORDED,
  NO_LMS_FOUND,
  findApi,
  findLearningSystem,
  iso8601Duration,
  parseSuspendData,
  scorm12Timespan,
  suspendData,
} from "../scorm.js";

// A window `depth` frames below a top window that holds `api` under `name`.
function windowBelow(depth, name, api, extra = {}) {
  const top = { [name]: api };
  top.parent = top;
  let win = top;
  for (let i = 0; i < depth; ++i) win = { parent: win };
  const listeners = {};
  const addEventListener = (type, listener) => (listeners[type] = listener);
  return Object.assign(win, {
    document: { visibilityState: "visible", querySelector: () => null, addEventListener },
    addEventListener,
    fire: (type) => listeners[type](),
    ...extra,
  });
}

// A 2004 API that records its calls, holding `data`; `answer(method, args)` may answer
// otherwise than "true" (or than the value held).
function recordingApi(answer = () => undefined, data = {}) {
  const calls = [];
  const api = {};
  for (const method of ["Initialize", "Terminate", "GetValue", "SetValue", "Commit"]) {
    api[method] = (...args) => {
      calls.push([method, ...args]);
      const answered = answer(method, args);
      if (answered !== undefined) return answered;
      return method === "GetValue" ? data[args[0]] || "" : "true";
    };
  }
  return { api, calls };
}

// A session begun on `api`, as the page begins it after its first frame.
function begun(api, status = { textContent: "" }) {
  const win = windowBelow(1, "API_1484_11", api);
  const session = findLearningSystem(status, win);
  const doneBefore = session.begin();
  return { session, win, status, doneBefore };
}

const setsIn = (calls) => Object.fromEntries(calls.filter((c) => c[0] === "SetValue").map((c) => [c[1], c[2]]));
const nextTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("finding the API", () => {
  const api = { LMSInitialize() {} };
  test("through parents, a few levels at most, then through the opener", () => {
    assert.equal(findApi(windowBelow(0, "API", api), "API"), api);
    assert.equal(findApi(windowBelow(7, "API", api), "API"), api);
    assert.equal(findApi(windowBelow(9, "API", api), "API"), null);
    assert.equal(findApi(windowBelow(2, "API", api), "API_1484_11"), null);
    const opened = windowBelow(0, "none", null, { opener: windowBelow(2, "API", api) });
    assert.equal(findApi(opened, "API"), api);
  });

  test("a parent of another origin ends the search without an error", () => {
    const foreign = new Proxy({}, { get: () => { throw new Error("SecurityError"); } });
    assert.equal(findApi({ parent: foreign }, "API"), null);
  });
});

describe("the values", () => {
  test("session times in each edition's format", () => {
    const cases = [
      [0, "0000:00:00.00", "PT0H0M0.00S"],
      [61_234, "0000:01:01.23", "PT0H1M1.23S"],
      [3_600_000 * 27 + 59_999, "0027:00:59.99", "PT27H0M59.99S"],
    ];
    for (const [ms, timespan, duration] of cases) {
      assert.equal(scorm12Timespan(ms), timespan);
      assert.equal(iso8601Duration(ms), duration);
    }
  });

  test("suspend data round trip, and anything else is no data", () => {
    for (const done of [0, 1, 0b1010, 15]) assert.equal(parseSuspendData(suspendData(done)), done);
    assert.equal(suspendData(0b101), "done:1,3");
    assert.equal(parseSuspendData(" done:1,2 \n"), 0b11, "white space around it");
    for (const text of ["", null, 12, "done:5", "done:1,", "sections:1", "done:1;x", "done: 1"]) assert.equal(parseSuspendData(text), 0, text);
  });
});

describe("a session", () => {
  test("begins when asked; commits at each section the program finishes, when hidden and at the end; terminates once, on leaving", async () => {
    const { api, calls } = recordingApi(undefined, { "cmi.entry": "resume", "cmi.suspend_data": "done:2,3" });
    const status = { textContent: "" };
    const win = windowBelow(1, "API_1484_11", api);
    const session = findLearningSystem(status, win);
    session.observe({ done: 0, section: 1 }); // before the session: kept for it
    assert.deepEqual(calls, []);
    assert.equal(session.begin(), 0b110);
    assert.equal(calls[0][0], "Initialize");
    assert.equal(setsIn(calls)["cmi.location"], "1");
    const commits = () => calls.filter((c) => c[0] === "Commit").length;
    assert.equal(commits(), 0, "nothing is committed at the start");
    session.observe({ done: 1, section: 1 });
    await nextTurn();
    assert.equal(calls.at(-1)[0], "Commit");
    assert.deepEqual(
      { ...setsIn(calls), "cmi.session_time": undefined },
      {
        "cmi.completion_status": "incomplete",
        "cmi.progress_measure": "0.75",
        "cmi.suspend_data": "done:1,2,3",
        "cmi.location": "1",
        "cmi.session_time": undefined,
      },
    );
    win.document.visibilityState = "hidden";
    win.fire("visibilitychange");
    assert.equal(commits(), 2);
    session.ended();
    assert.equal(calls.at(-1)[0], "Commit");
    assert.equal(setsIn(calls)["cmi.exit"], "suspend");
    // Started again: the new program finishes section 1 anew, in the same session.
    session.observe({ done: 0, section: 0 });
    session.observe({ done: 1, section: 1 });
    await nextTurn();
    assert.equal(commits(), 4);
    session.observe({ done: 0b1001, section: 4 });
    await nextTurn();
    assert.equal(setsIn(calls)["cmi.completion_status"], "completed");
    assert.equal(setsIn(calls)["cmi.progress_measure"], "1");
    const beforeLeaving = calls.length;
    win.fire("pagehide");
    win.fire("pagehide");
    const leaving = calls.slice(beforeLeaving).map((c) => c[0]);
    assert.deepEqual(leaving.slice(-1), ["Terminate"]);
    assert.equal(leaving.includes("Commit"), false, "Terminate commits what was set");
    assert.equal(setsIn(calls)["cmi.exit"], "normal");
    assert.equal(calls.filter((c) => c[0] === "Initialize" || c[0] === "Terminate").length, 2);
    assert.equal(status.textContent, "");
  });

  test("never sets back what the LMS holds", async () => {
    const cases = [
      { what: "completed, no suspend data", data: { "cmi.completion_status": "completed", "cmi.entry": "resume" }, before: 0, status: undefined },
      { what: "suspend data with blanks", data: { "cmi.entry": "resume", "cmi.suspend_data": "done:1,2 " }, before: 0b11, status: "incomplete" },
      { what: "a first attempt: no suspend data read", data: { "cmi.entry": "ab-initio", "cmi.suspend_data": "done:4" }, before: 0, status: "incomplete" },
      { what: "review mode: only the time", data: { "cmi.mode": "review", "cmi.suspend_data": "done:2" }, before: 0b10, only: "cmi.session_time" },
      { what: "browse mode: only the time", data: { "cmi.mode": "browse" }, before: 0, only: "cmi.session_time" },
    ];
    for (const { what, data, before, status, only } of cases) {
      const { api, calls } = recordingApi(undefined, data);
      const { session, doneBefore, win } = begun(api);
      assert.equal(doneBefore, before, what);
      session.observe({ done: 1, section: 1 });
      await nextTurn();
      win.fire("pagehide");
      const sets = setsIn(calls);
      if (only) {
        assert.deepEqual(Object.keys(sets), [only], what);
        continue;
      }
      assert.equal(sets["cmi.completion_status"], status, what);
      assert.equal("cmi.progress_measure" in sets, status !== undefined, `${what}: the measure goes with the status`);
      assert.equal(sets["cmi.suspend_data"], suspendData(before | 1), what);
      assert.equal(calls.some((c) => c[0] === "GetValue" && c[1] === "cmi.suspend_data"), data["cmi.entry"] !== "ab-initio", what);
    }
  });

  test("an LMS that fails shows one status line and never stops the page; after a failed start nothing more is asked", async () => {
    const noText = {
      "a throwing toString": () => ({ toString() { throw new Error("no"); } }),
      "a null-prototype object": () => Object.create(null),
      "a throwing Proxy": () => new Proxy({}, { get() { throw new Error("no"); } }),
      "a number": () => 1,
      null: () => null,
    };
    const failing = (method, how) => (m) => (m === method ? how() : undefined);
    const cases = [
      { what: "Initialize answers false", answer: failing("Initialize", () => "false"), goesOn: false },
      { what: "Initialize throws", answer: failing("Initialize", () => { throw new Error("LMS down"); }), goesOn: false },
      { what: "Commit answers an error code", answer: failing("Commit", () => "301"), goesOn: true },
      { what: "SetValue throws", answer: failing("SetValue", () => { throw new Error("no"); }), goesOn: true },
    ];
    for (const [kind, value] of Object.entries(noText)) {
      cases.push({ what: `Initialize answers ${kind}`, answer: failing("Initialize", value), goesOn: false });
      for (const method of ["GetValue", "SetValue"]) cases.push({ what: `${method} answers ${kind}`, answer: failing(method, value), goesOn: true });
    }
    for (const { what, answer, goesOn } of cases) {
      const { api, calls } = recordingApi(answer);
      const { session, status, win } = begun(api);
      const started = calls.length;
      session.observe({ done: 1, section: 1 });
      await nextTurn();
      session.ended();
      win.fire("pagehide");
      assert.equal(status.textContent, NOT_RECORDED, what);
      assert.equal(calls.length > started, goesOn, what);
      if (goesOn) assert.equal(calls.at(-1)[0], "Terminate", what);
    }
  });

  test("without an API: a package says so, the plain site says nothing; a package looks for its own edition's API only", () => {
    const { api, calls } = recordingApi();
    for (const [packaged, line] of [["1.2", NO_LMS_FOUND], [null, ""]]) {
      const win = windowBelow(0, packaged ? "API_1484_11" : "none", api);
      win.document.querySelector = () => (packaged ? { content: packaged } : null);
      const status = { textContent: "" };
      const session = findLearningSystem(status, win);
      assert.equal(session.begin(), 0);
      assert.equal(session.edition, null);
      assert.equal(status.textContent, line, String(packaged));
    }
    assert.deepEqual(calls, []);
  });
});
