// The page's side of a learning management system (LMS), through the SCORM runtime API.
//
// The LMS offers its API as an object on a window above the page (a parent frame, or the
// window that opened it): `API_1484_11` for SCORM 2004, `API` for SCORM 1.2. A package's
// launch page says which edition it is (`<meta name="vesk-package">`); the plain site looks
// for either. The page reports how far the trainee got, as the program shows it in its
// video memory: the sections done and the section in progress. It commits at each
// section's end and when the page is hidden, and terminates when the tutorial ends or the
// page is left. Without an LMS nothing here calls anything or shows anything.
//
// An LMS that fails (an answer other than "true", a throw, an answer slower than
// SLOW_MS) never stops the trainee: one line in the page's status says so. After a
// failed start or a slow answer the page makes no more calls, so a stuck LMS cannot
// hold the page up again.

export const SECTIONS = 4;
const ALL_DONE = (1 << SECTIONS) - 1;
const SEARCH_LEVELS = 7; // parents looked through, as the ADL's own search does
const SLOW_MS = 2000;
export const NOT_RECORDED = "Progress is not being recorded by the learning system.";

const EDITIONS = {
  2004: {
    api: "API_1484_11",
    initialize: "Initialize",
    terminate: "Terminate",
    get: "GetValue",
    set: "SetValue",
    commit: "Commit",
    location: "cmi.location",
    sessionTime: "cmi.session_time",
    exit: "cmi.exit",
    values: (done) => ({
      "cmi.completion_status": done === ALL_DONE ? "completed" : "incomplete",
      "cmi.progress_measure": String(countOf(done) / SECTIONS),
      "cmi.success_status": "unknown",
    }),
    exitValue: (done) => (done === ALL_DONE ? "normal" : "suspend"),
    duration: iso8601Duration,
  },
  "1.2": {
    api: "API",
    initialize: "LMSInitialize",
    terminate: "LMSFinish",
    get: "LMSGetValue",
    set: "LMSSetValue",
    commit: "LMSCommit",
    location: "cmi.core.lesson_location",
    sessionTime: "cmi.core.session_time",
    exit: "cmi.core.exit",
    values: (done) => ({ "cmi.core.lesson_status": done === ALL_DONE ? "completed" : "incomplete" }),
    exitValue: (done) => (done === ALL_DONE ? "" : "suspend"),
    duration: scorm12Timespan,
  },
};

function countOf(done) {
  let n = 0;
  for (let s = 1; s <= SECTIONS; ++s) n += sectionDone(done, s) ? 1 : 0;
  return n;
}

export const sectionDone = (done, section) => (done & (1 << (section - 1))) !== 0;

// Suspend data: the sections done, as "done:1,3" ("done:" when none).
export function suspendData(done) {
  const sections = [];
  for (let s = 1; s <= SECTIONS; ++s) if (sectionDone(done, s)) sections.push(s);
  return `done:${sections.join(",")}`;
}

// The sections done from suspend data; anything else is no data (0).
export function parseSuspendData(text) {
  const match = /^done:((?:[1-4],)*[1-4])?$/.exec(String(text || ""));
  if (!match) return 0;
  let done = 0;
  for (const s of (match[1] || "").split(",").filter(Boolean)) done |= 1 << (+s - 1);
  return done;
}

// HHHH:MM:SS.SS
export function scorm12Timespan(ms) {
  const centis = Math.floor(ms / 10);
  const hours = Math.floor(centis / 360000);
  const minutes = Math.floor(centis / 6000) % 60;
  const seconds = (centis % 6000) / 100;
  const two = (n) => String(n).padStart(2, "0");
  return `${String(hours).padStart(4, "0")}:${two(minutes)}:${seconds.toFixed(2).padStart(5, "0")}`;
}

// PT#H#M#.##S
export function iso8601Duration(ms) {
  const centis = Math.floor(ms / 10);
  const hours = Math.floor(centis / 360000);
  const minutes = Math.floor(centis / 6000) % 60;
  return `PT${hours}H${minutes}M${((centis % 6000) / 100).toFixed(2)}S`;
}

// The ADL's search: the window, then its parents (a few levels), then the same from the opener.
// A window of another origin ends that line of the search.
export function findApi(win, name) {
  const search = (start) => {
    let w = start;
    for (let level = 0; w && level <= SEARCH_LEVELS; ++level) {
      try {
        if (w[name]) return w[name];
        if (!w.parent || w.parent === w) return null;
        w = w.parent;
      } catch {
        return null;
      }
    }
    return null;
  };
  let opener = null;
  try {
    opener = win.opener;
  } catch {
    opener = null;
  }
  return search(win) || (opener ? search(opener) : null);
}

// The edition the launch page was packaged for, or null on the plain site.
export function packagedEdition(doc = document) {
  const meta = doc.querySelector('meta[name="vesk-package"]');
  return meta && EDITIONS[meta.content] ? meta.content : null;
}

class Session {
  constructor(api, edition, statusLine, slowMs) {
    this.api = api;
    this.slowMs = slowMs;
    this.names = EDITIONS[edition];
    this.edition = edition;
    this.statusLine = statusLine;
    this.open = false;
    this.troubled = false;
    this.started = performance.now();
    this.doneBefore = 0; // what an earlier session left
    this.done = 0;
    this.section = 0;
    this.reportPending = false;
  }

  trouble() {
    if (!this.troubled) this.statusLine.textContent = NOT_RECORDED;
    this.troubled = true;
  }

  // One API call; null when it threw or was slow (then no more calls).
  call(method, ...args) {
    const start = performance.now();
    let result = null;
    try {
      result = this.api[method](...args);
    } catch (error) {
      console.warn(`learning system: ${method} threw ${error}`);
      this.trouble();
      return null;
    }
    if (performance.now() - start > this.slowMs) {
      this.open = false;
      this.trouble();
    }
    return result;
  }

  // A call whose answer must be "true".
  step(method, ...args) {
    const result = this.call(method, ...args);
    if (String(result) !== "true") this.trouble();
    return String(result) === "true";
  }

  begin() {
    this.open = this.step(this.names.initialize, "") && !this.troubled;
    if (!this.open) return;
    this.doneBefore = parseSuspendData(this.call(this.names.get, "cmi.suspend_data"));
    this.done = this.doneBefore;
    this.record(false);
  }

  // Sets what is known now; commits when asked.
  record(commit) {
    if (!this.open) return;
    const values = {
      ...this.names.values(this.done),
      "cmi.suspend_data": suspendData(this.done),
      [this.names.sessionTime]: this.names.duration(performance.now() - this.started),
    };
    if (this.section) values[this.names.location] = String(this.section);
    for (const [name, value] of Object.entries(values)) {
      if (!this.open) return;
      this.step(this.names.set, name, value);
    }
    if (commit && this.open) this.step(this.names.commit, "");
  }

  // The program's progress as it shows it: a section's end is committed, after the
  // program's step (the LMS's time is not the program's).
  observe(progress) {
    if (!this.open || !progress) return;
    const done = this.done | progress.done;
    const newlyDone = done !== this.done;
    if (!newlyDone && progress.section === this.section) return;
    this.done = done;
    this.section = progress.section || this.section;
    if (!newlyDone || this.reportPending) return;
    this.reportPending = true;
    setTimeout(() => {
      this.reportPending = false;
      this.record(true);
    }, 0);
  }

  hidden() {
    this.record(true);
  }

  finish() {
    if (!this.open) return;
    this.record(false);
    if (this.open) this.step(this.names.set, this.names.exit, this.names.exitValue(this.done));
    if (this.open) this.step(this.names.commit, "");
    if (this.open) this.step(this.names.terminate, "");
    this.open = false;
  }
}

// Stands in for the LMS when there is none: nothing is called, nothing is shown.
const NO_LMS = { edition: null, doneBefore: 0, observe() {}, hidden() {}, finish() {} };

// Finds the LMS, starts the session and reports from then on; NO_LMS without one.
export function connectLearningSystem(statusLine, win = window, slowMs = SLOW_MS) {
  const packaged = packagedEdition(win.document);
  const editions = packaged ? [packaged] : ["2004", "1.2"];
  for (const edition of editions) {
    const api = findApi(win, EDITIONS[edition].api);
    if (!api) continue;
    const session = new Session(api, edition, statusLine, slowMs);
    session.begin();
    win.document.addEventListener("visibilitychange", () => {
      if (win.document.visibilityState === "hidden") session.hidden();
    });
    win.addEventListener("pagehide", () => session.finish());
    return session;
  }
  return NO_LMS;
}
