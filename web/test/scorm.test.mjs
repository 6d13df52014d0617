// The page's side of a learning system on fake windows: where the API is found, what is
// reported when, and what a failing LMS costs (one status line, no more calls).
//
//   node --test web/test/scorm.test.mjs
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import {
  NOT_RECORDED,
  connectLearningSystem,
  findApi,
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

// A 2004 API that records its calls; `answer(method, args)` may answer otherwise than "true".
function recordingApi(answer = () => "true", data = {}) {
  const calls = [];
  const api = {};
  for (const method of ["Initialize", "Terminate", "GetValue", "SetValue", "Commit"]) {
    api[method] = (...args) => {
      calls.push([method, ...args]);
      if (method === "GetValue") return data[args[0]] || "";
      return answer(method, args);
    };
  }
  return { api, calls };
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
    for (const text of ["", null, "done:5", "done:1,", "sections:1", "done:1;x"]) assert.equal(parseSuspendData(text), 0, text);
  });
});

describe("a session", () => {
  test("commits at a section's end and when hidden, terminates once, suspended until all are done", async () => {
    const { api, calls } = recordingApi(undefined, { "cmi.suspend_data": "done:2,3" });
    const status = { textContent: "" };
    const win = windowBelow(1, "API_1484_11", api);
    const session = connectLearningSystem(status, win);
    assert.equal(session.doneBefore, 0b110);
    assert.equal(calls[0][0], "Initialize");
    session.observe({ done: 0, section: 1 }); // begun: nothing is committed
    await nextTurn();
    assert.equal(calls.filter((c) => c[0] === "Commit").length, 0);
    session.observe({ done: 1, section: 1 });
    await nextTurn();
    assert.equal(calls.at(-1)[0], "Commit");
    assert.deepEqual(
      { ...setsIn(calls), "cmi.session_time": undefined },
      {
        "cmi.completion_status": "incomplete",
        "cmi.progress_measure": "0.75",
        "cmi.success_status": "unknown",
        "cmi.suspend_data": "done:1,2,3",
        "cmi.location": "1",
        "cmi.session_time": undefined,
      },
    );
    win.document.visibilityState = "hidden";
    const before = calls.length;
    win.fire("visibilitychange");
    assert.equal(calls.at(-1)[0], "Commit");
    assert.ok(calls.length > before);
    session.observe({ done: 0b1001, section: 4 });
    await nextTurn();
    assert.equal(setsIn(calls)["cmi.completion_status"], "completed");
    assert.equal(setsIn(calls)["cmi.progress_measure"], "1");
    session.finish();
    win.fire("pagehide");
    assert.deepEqual(calls.filter((c) => c[0] === "Terminate"), [["Terminate", ""]]);
    assert.equal(setsIn(calls)["cmi.exit"], "normal");
    assert.equal(status.textContent, "");
  });

  test("an LMS that fails shows one status line; after a failed start or a slow answer nothing more is asked", async () => {
    const slow = () => {
      const end = Date.now() + 30;
      while (Date.now() < end);
      return "true";
    };
    const failing = (method, how) => (m) => (m === method ? how() : "true");
    const cases = [
      { what: "Initialize answers false", answer: failing("Initialize", () => "false"), goesOn: false },
      { what: "Initialize throws", answer: failing("Initialize", () => { throw new Error("LMS down"); }), goesOn: false },
      { what: "Initialize is slow", answer: failing("Initialize", slow), goesOn: false },
      { what: "SetValue is slow", answer: failing("SetValue", slow), goesOn: false },
      { what: "Commit answers an error code", answer: failing("Commit", () => "301"), goesOn: true },
      { what: "SetValue throws", answer: failing("SetValue", () => { throw new Error("no"); }), goesOn: true },
    ];
    for (const { what, answer, goesOn } of cases) {
      const { api, calls } = recordingApi(answer);
      const status = { textContent: "" };
      const session = connectLearningSystem(status, windowBelow(0, "API_1484_11", api), 20);
      const started = calls.length;
      session.observe({ done: 1, section: 1 });
      await nextTurn();
      session.finish();
      assert.equal(status.textContent, NOT_RECORDED, what);
      assert.equal(calls.length > started, goesOn, what);
      if (goesOn) assert.equal(calls.at(-1)[0], "Terminate", what);
    }
  });

  test("a package of one edition looks for that edition's API only", () => {
    const { api, calls } = recordingApi();
    const win = windowBelow(0, "API_1484_11", api);
    win.document.querySelector = () => ({ content: "1.2" });
    const session = connectLearningSystem({ textContent: "" }, win);
    assert.equal(session.edition, null);
    assert.deepEqual(calls, []);
  });
});
