// The page's side of a learning management system (LMS), through the SCORM runtime API.
//
// The LMS offers its API as an object on a window above the page (a parent frame, or the
// window that opened it): `API_1484_11` for SCORM 2004, `API` for SCORM 1.2. A package's
// launch page says which edition it is (`<meta name="vesk-package">`); the plain site looks
// for either. The page reports how far the trainee got, as the program shows it in its
// video memory: the sections done and the section in progress. The session begins after
// the first frame and lasts as long as the page: it commits at each section's end, when the
// page is hidden and when the tutorial ends, and terminates when the page is left.
//
// What the LMS holds is never set back: the sections done are those it had and those of
// this session together, a status it holds as finished is left alone, and in review or
// browse mode only the time is recorded. An LMS that fails (an error answer, a throw, an
// answer that is no text) never stops the trainee: one line in the page's status says so.
// A slow answer is no failure: the calls are synchronous, and the page waits for them.
// After a failed start no more calls are made. A package that finds no LMS says so; the
// plain site without one calls nothing and shows nothing.

export const SECTIONS = 4;
const ALL_DONE = (1 << SECTIONS) - 1;
const SEARCH_LEVELS = 7; // parents looked through, as the ADL's own search does
// Short enough for one line beside the screen of a phone held sideways.
export const NOT_RECORDED = "Progress is not being recorded.";
export const NO_LMS_FOUND = "Progress is not being recorded: no learning system found.";
// The modes in which the LMS shows the course without recording it.
const LOOKING_ONLY = ["review", "browse"];

const EDITIONS = {
  2004: {
    api: "API_1484_11",
    initialize: "Initialize",
    terminate: "Terminate",
    get: "GetValue",
    set: "SetValue",
    commit: "Commit",
    mode: "cmi.mode",
    entry: "cmi.entry",
    status: "cmi.completion_status",
    finished: ["completed"],
    location: "cmi.location",
    sessionTime: "cmi.session_time",
    exit: "cmi.exit",
    // The progress measure goes with the status: an LMS may work the status out from it.
    statusValues: (done) => ({
      "cmi.completion_status": done === ALL_DONE ? "completed" : "incomplete",
      "cmi.progress_measure": String(countOf(done) / SECTIONS),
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
    mode: "cmi.core.lesson_mode",
    entry: "cmi.core.entry",
    status: "cmi.core.lesson_status",
    finished: ["completed", "passed", "failed"],
    location: "cmi.core.lesson_location",
    sessionTime: "cmi.core.session_time",
    exit: "cmi.core.exit",
    statusValues: (done) => ({ "cmi.core.lesson_status": done === ALL_DONE ? "completed" : "incomplete" }),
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

// The sections done from suspend data, white space around it allowed; anything else is no data (0).
export function parseSuspendData(text) {
  const match = typeof text === "string" && /^done:((?:[1-4],)*[1-4])?$/.exec(text.trim());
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

// An API answer as text; null for anything else, which is never converted (its conversion
// may throw, or never end).
function answerText(answer) {
  if (typeof answer === "string") return answer;
  return typeof answer === "boolean" ? String(answer) : null;
}

class Session {
  constructor(api, edition, statusLine) {
    this.api = api;
    this.names = EDITIONS[edition];
    this.edition = edition;
    this.statusLine = statusLine;
    this.begun = false;
    this.open = false;
    this.troubled = false;
    this.keepsRecord = false; // false in review mode, or when the LMS's record could not be read
    this.heldStatus = null; // the status the LMS gave back
    this.started = performance.now();
    this.done = 0; // what an earlier session left, with this session's
    this.programDone = 0; // the running program's own, as it last told them
    this.section = 0;
    this.reportPending = false;
  }

  // The values are given to the console as they are: converting them may throw.
  trouble(...what) {
    console.warn("learning system:", ...what);
    if (!this.troubled) this.statusLine.textContent = NOT_RECORDED;
    this.troubled = true;
  }

  // One API call: its answer as text, or null when it threw or gave anything else.
  call(method, ...args) {
    let answer;
    try {
      answer = this.api[method](...args);
    } catch (error) {
      this.trouble(method, "threw", error);
      return null;
    }
    const text = answerText(answer);
    if (text === null) this.trouble(method, "answered", typeof answer);
    return text;
  }

  // A call whose answer must be "true".
  step(method, ...args) {
    const answer = this.call(method, ...args);
    if (answer === "true") return true;
    if (answer !== null) this.trouble(method, "answered", answer);
    return false;
  }

  // Starts the session and reads what the LMS holds; the sections an earlier session did.
  begin() {
    if (this.begun) return 0;
    this.begun = true;
    this.open = this.step(this.names.initialize, "");
    if (!this.open) return 0;
    const get = (name) => this.call(this.names.get, name);
    const mode = get(this.names.mode);
    this.heldStatus = get(this.names.status);
    const entry = get(this.names.entry);
    // A first attempt has no suspend data to read.
    const data = entry === "ab-initio" ? "" : get("cmi.suspend_data");
    this.keepsRecord = ![mode, this.heldStatus, entry, data].includes(null) && !LOOKING_ONLY.includes(mode);
    const doneBefore = parseSuspendData(data);
    this.done |= doneBefore;
    this.record(false);
    return doneBefore;
  }

  // Sets what is known now (with cmi.exit when `exit`); commits when asked. Only the time
  // where the record is not kept.
  record(commit, exit = false) {
    if (!this.open) return;
    const names = this.names;
    const values = {};
    if (this.keepsRecord) {
      if (!names.finished.includes(this.heldStatus)) Object.assign(values, names.statusValues(this.done));
      values["cmi.suspend_data"] = suspendData(this.done);
      if (this.section) values[names.location] = String(this.section);
      if (exit) values[names.exit] = names.exitValue(this.done);
    }
    values[names.sessionTime] = names.duration(performance.now() - this.started);
    for (const [name, value] of Object.entries(values)) this.step(names.set, name, value);
    if (commit) this.step(names.commit, "");
  }

  // The program's progress as it shows it: a section it finished is committed, after the
  // program's step (the LMS's time is not the program's). A program started again
  // finishes its sections anew.
  observe(progress) {
    const finished = progress.done & ~this.programDone;
    this.programDone = progress.done;
    this.done |= progress.done;
    this.section = progress.section || this.section;
    if (!finished || !this.open || this.reportPending) return;
    this.reportPending = true;
    setTimeout(() => {
      this.reportPending = false;
      this.record(true);
    }, 0);
  }

  hidden() {
    this.record(true);
  }

  // The tutorial ended; "Start again" goes on in this session.
  ended() {
    this.record(true, true);
  }

  // The page is left: Terminate commits what was set.
  leave() {
    if (!this.open) return;
    this.record(false, true);
    this.step(this.names.terminate, "");
    this.open = false;
  }
}

// Stands in for the LMS when there is none: nothing is called.
const NO_LMS = { edition: null, begin: () => 0, observe() {}, hidden() {}, ended() {}, leave() {} };

// Finds the LMS and the session with it, to begin when the page has drawn its first frame;
// NO_LMS without one (a package without one says so in `statusLine`).
export function findLearningSystem(statusLine, win = window) {
  const packaged = packagedEdition(win.document);
  const editions = packaged ? [packaged] : ["2004", "1.2"];
  for (const edition of editions) {
    const api = findApi(win, EDITIONS[edition].api);
    if (!api) continue;
    const session = new Session(api, edition, statusLine);
    win.document.addEventListener("visibilitychange", () => {
      if (win.document.visibilityState === "hidden") session.hidden();
    });
    win.addEventListener("pagehide", () => session.leave());
    return session;
  }
  if (packaged) statusLine.textContent = NO_LMS_FOUND;
  return NO_LMS;
}
