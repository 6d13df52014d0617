// The display host of the tutorial in a web page.
//
// The programs run in a worker (program_worker.js, program_runner.js), which
// draws their screen on the page's canvas through the modules' raster (the native
// one). The page forwards keys and the mouse to them as input events in DOS form,
// plays the speaker's tones through Web Audio, keeps the screen's text for the
// screen reader and reports progress to a learning system.
//
// Around the screen: the function keys, the numeric keypad and, for touch
// screens, typing keys; Ctrl+M moves the focus between the screen and those
// controls. A "Screen reader" switch mirrors the text screen into a live region.
// A service worker keeps the site for use without a network. In a learning system
// (scorm.js) the page reports the trainee's progress and may offer to resume (resume.js).

import { KIND, KeyboardLayout, dosEvent, functionKeyScan } from "./keys.js";
import { newText } from "./screen_text.js";
import { findLearningSystem, packagedEdition } from "./scorm.js";
import { offerResume } from "./resume.js";
import { HEIGHT, ProgramRunner, WIDTH } from "./program_runner.js";

const SPEECH_DELAY_MS = 300; // lets a screen finish drawing before it is read out
// The build writes the site's version here. This file and all the page loads after it
// lie in the build's own folder (v/<version>/), so a page never mixes two builds.
const VERSION = document.querySelector('meta[name="vesk-version"]').content.replace(/^@.*@$/, "");
// In alphabetical order: a grid of finger-sized keys, as many across as the space takes.
const TYPING_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A running audio context renders silence all the time it has nothing to play:
// the speaker's is suspended a while after the last tone, as a PC speaker rests.
const SPEAKER_REST_MS = 4000;

class Speaker {
  constructor() {
    this.context = null;
    this.voice = null;
    this.restTimer = null;
    this.resting = false; // suspended by restAfter, not by the browser
  }

  // Browsers keep audio muted until the person using the page pressed a key or clicked.
  unlock() {
    if (this.context) {
      if (this.context.state === "suspended" && !this.resting) this.context.resume();
      return;
    }
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    this.context = new AudioContext();
    this.restAfter(SPEAKER_REST_MS);
  }

  tone(frequency, ms) {
    this.stop();
    if (!this.context || frequency <= 0 || frequency === 32767 || ms <= 0) return;
    const ctx = this.context;
    if (ctx.state === "suspended") ctx.resume();
    this.resting = false;
    this.restAfter(ms + SPEAKER_REST_MS);
    const start = ctx.currentTime;
    const end = start + ms / 1000;
    const oscillator = ctx.createOscillator();
    const gain = ctx.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = frequency;
    // Short ramps at both edges so a tone does not click.
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(0.06, start + 0.003);
    gain.gain.setValueAtTime(0.06, Math.max(start + 0.003, end - 0.003));
    gain.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(gain).connect(ctx.destination);
    oscillator.start(start);
    oscillator.stop(end + 0.01);
    this.voice = { oscillator, gain };
  }

  restAfter(ms) {
    clearTimeout(this.restTimer);
    this.restTimer = setTimeout(() => {
      this.restTimer = null;
      this.resting = true;
      this.context.suspend();
    }, ms);
  }

  stop() {
    if (!this.voice) return;
    const { oscillator, gain } = this.voice;
    const now = this.context.currentTime;
    gain.gain.cancelScheduledValues(now);
    gain.gain.setValueAtTime(gain.gain.value, now);
    gain.gain.linearRampToValueAtTime(0, now + 0.003);
    oscillator.stop(now + 0.01);
    this.voice = null;
  }
}

// Where the programs run: in the program worker (program_worker.js), so that at rest
// the main thread has nothing to do. The canvas is handed over to that worker where
// the browser can (`transferControlToOffscreen`); elsewhere the worker sends each
// changed rectangle and the page puts it. Where no worker starts, the programs run
// on the page itself. The worker is asked first whether it runs (the canvas, once
// handed over, cannot come back); what the page sends before that waits for it.
// `outside` is told what the programs do (program_runner.js).
class Programs {
  constructor(canvas, outside, missing) {
    this.canvas = canvas;
    this.outside = outside;
    this.missing = missing;
    this.worker = null;
    this.runner = null;
    this.context2d = null; // the page's own drawing context, where the page puts the pictures
    this.pending = [];
    this.asked = new Map();
    this.nextAsk = 0;
    this.known = new Promise((resolve) => (this.knowWhere = resolve));
    this.startWorker();
  }

  // "worker" or "page" once known: where the programs run, and who puts the pictures on the canvas.
  get where() {
    return this.worker ? "worker" : this.runner ? "page" : null;
  }

  get drawing() {
    return this.where && (this.context2d ? "page" : "worker");
  }

  startWorker() {
    if (typeof Worker === "undefined") return this.runHere();
    let worker;
    try {
      worker = new Worker(new URL("./program_worker.js", import.meta.url), { type: "module" });
    } catch {
      return this.runHere();
    }
    worker.onerror = (event) => {
      // Once the programs run there, an error in the worker is said, not swallowed: the screen
      // may stand still from then on.
      if (this.where) return this.outside.broke(event.message || "an error in the program worker");
      worker.terminate();
      this.runHere();
    };
    worker.onmessage = ({ data }) => {
      if (data.hello) this.useWorker(worker);
      else if (data.answer !== undefined) this.answered(data.answer, data.value);
      else if (data.call === "put") this.put(...data.args);
      else this.outside[data.call](...data.args);
    };
    worker.postMessage({ hello: true });
  }

  useWorker(worker) {
    let canvas = null;
    try {
      if (this.canvas.transferControlToOffscreen) canvas = this.canvas.transferControlToOffscreen();
    } catch {
      canvas = null;
    }
    if (!canvas) this.context2d = this.canvas.getContext("2d", { alpha: false });
    worker.postMessage({ setup: { canvas, missing: this.missing } }, canvas ? [canvas] : []);
    this.worker = worker;
    this.settle();
  }

  runHere() {
    this.context2d = this.canvas.getContext("2d", { alpha: false });
    const surface = { put: (image, ...rectangle) => this.context2d.putImageData(image, 0, 0, ...rectangle) };
    this.runner = new ProgramRunner(this.outside, surface, { missing: this.missing });
    this.settle();
  }

  // Where the programs run is known: what waited for it goes there.
  settle() {
    for (const message of this.pending.splice(0)) this.send(message);
    this.knowWhere();
  }

  // A message for the runner (ProgramRunner.receive).
  send(message) {
    if (!this.where) {
      this.pending.push(message);
    } else if (this.worker) {
      this.worker.postMessage(message);
    } else {
      const value = this.runner.receive(message);
      if (message.ask !== undefined) this.answered(message.ask, value);
    }
  }

  // The runner's answer: a promise.
  ask(what, ...args) {
    const id = this.nextAsk++;
    const answer = new Promise((resolve) => this.asked.set(id, resolve));
    this.send({ ask: id, what, args });
    return answer;
  }

  answered(id, value) {
    this.asked.get(id)(value);
    this.asked.delete(id);
  }

  // A changed rectangle the worker sent, where the page draws.
  put(pixels, left, top, width, height) {
    this.context2d.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), left, top);
  }

  // What the canvas shows in that rectangle, RGBA: a promise.
  async read(left, top, width, height) {
    await this.known;
    if (this.drawing === "page") return new Uint8Array(this.context2d.getImageData(left, top, width, height).data.buffer);
    return new Uint8Array((await this.ask("read", left, top, width, height)).buffer);
  }
}

class Page {
  constructor() {
    const params = new URLSearchParams(location.search);
    this.canvas = document.getElementById("screen");
    this.rows = [];
    this.program = null;
    this.speaking = false;
    this.spokenRows = [];
    this.mirrorText = null;
    this.speechTimer = null;
    this.firstFrameMs = null;
    this.problem = null; // an error in the program worker, once it runs the programs
    this.running = false;
    this.endStatus = null;
    this.chains = [];
    this.handoverMs = [];
    this.tones = 0;
    this.speaker = new Speaker();
    this.resumeOffer = null; // the resume panel while it is offered
    this.layout = new KeyboardLayout();
    this.layout.ask(navigator.keyboard);
    this.startStatus = document.getElementById("start-status");
    this.controls = document.getElementById("controls");
    this.typing = document.getElementById("typing");
    this.mirror = document.getElementById("mirror");
    this.spoken = document.getElementById("spoken");
    // A module the page pretends not to have, to show a failed hand-over.
    const missing = (params.get("missing") || "").split(",").filter(Boolean);
    this.programs = new Programs(this.canvas, this.outside(), missing);
  }

  // What the page does with what the programs do (program_runner.js).
  outside() {
    return {
      started: (name) => {
        this.program = name;
      },
      chained: (from, to) => {
        this.chains.push({ from, to });
        lookForNewBuild();
      },
      screenKept: (kept) => {
        const chain = this.chains[this.chains.length - 1];
        if (chain && chain.screenKept === undefined) chain.screenKept = kept;
      },
      text: (rows) => {
        this.rows = rows;
        this.screenChanged();
      },
      progress: (done, section) => this.learning.observe({ done, section }),
      tone: (frequency, ms) => {
        this.tones += 1;
        this.speaker.tone(frequency, ms);
      },
      // The learning system's calls and the offline copy's downloads come after the first
      // frame, so they never delay it.
      shown: () => {
        this.firstFrameMs = performance.now();
        keepOfflineCopy();
        this.offerEarlierProgress(this.learning.begin());
      },
      handedOver: (ms) => this.handoverMs.push(ms),
      ended: (status) => {
        this.speaker.stop();
        this.running = false;
        this.endStatus = status;
        document.getElementById("ended").hidden = false;
        document.getElementById("start-again").focus();
        this.learning.ended();
      },
      broke: (message) => {
        this.problem = message;
        this.startStatus.textContent = `The program met an error (${message}); reloading the page starts it afresh.`;
      },
      failed: (name, message) => {
        this.running = false;
        this.startStatus.textContent = `The program ${name} could not be started (${message}).`;
        document.getElementById("ended").hidden = false;
      },
    };
  }

  // ---- input ----
  // A key or a click for the program takes the resume panel away: the trainee went on.
  push(event) {
    if (this.resumeOffer && (event.kind !== KIND.mouse || event.buttons)) {
      this.resumeOffer.remove();
      this.resumeOffer = null;
    }
    this.programs.send({ event });
  }

  pointer(e) {
    const rect = this.canvas.getBoundingClientRect();
    const px = Math.min(WIDTH - 1, Math.max(0, Math.floor(((e.clientX - rect.left) * WIDTH) / rect.width)));
    const py = Math.min(HEIGHT - 1, Math.max(0, Math.floor(((e.clientY - rect.top) * HEIGHT) / rect.height)));
    // Pointer units as the mouse driver gives them on the text screen: 8 per cell
    // across and down, the cell's top left corner (cells are 8 by 14 pixels).
    return { kind: KIND.mouse, code: 0, x: Math.floor(px / 8) * 8, y: Math.floor(py / 14) * 8, buttons: e.buttons & 3 };
  }

  // The screen takes the keys while it has the focus (or nothing has); a page
  // control with the focus keeps them, so Tab and Enter work there as usual.
  screenHasKeys() {
    const focused = document.activeElement;
    return !focused || focused === document.body || focused === this.canvas;
  }

  toggleFocus() {
    if (this.screenHasKeys()) this.controls.querySelector("button").focus();
    else this.canvas.focus();
  }

  // A page key pressed: the key goes to the program; a click by pointer gives
  // the focus back to the screen, one from the keyboard leaves it on the key.
  pageKey(button, event) {
    button.addEventListener("click", (e) => {
      this.speaker.unlock();
      this.push(event);
      if (e.detail !== 0) this.canvas.focus();
    });
  }

  buildTyping() {
    // A key of one character; the keys named by a sign carry their name for screen readers.
    const add = (label, code, name) => {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      if (name) button.setAttribute("aria-label", name);
      this.typing.append(button);
      this.pageKey(button, { kind: KIND.key, code });
    };
    // Letters go as typed without Shift; the tutorial's Caps Lock makes them capitals.
    for (const letter of TYPING_LETTERS) add(letter, letter.toLowerCase().charCodeAt(0));
    for (const mark of "-./") add(mark, mark.charCodeAt(0));
    add("\u232b", 8, "Backspace");
    add("\u2423", 32, "Space");
    add("\u21b5", 13, "Enter");
  }

  showTyping(on) {
    this.typing.hidden = !on;
    document.getElementById("show-typing").setAttribute("aria-pressed", String(on));
  }

  // Folds the typing keys into the keypad's place where, shown with it, they would
  // push the page past the visible viewport (the page then scrolls, or the screen
  // goes under its least size); tried again whenever the viewport or the keys' space
  // changes (a status line, the resume panel gone).
  foldKeys() {
    const display = document.getElementById("display");
    const shown = !this.typing.hidden;
    display.classList.remove("folded");
    this.typing.hidden = false;
    const page = document.scrollingElement;
    const fits = page.scrollHeight <= page.clientHeight && page.scrollWidth <= page.clientWidth;
    this.typing.hidden = !shown;
    display.classList.toggle("folded", !fits);
  }

  // The keyboard choice and the screen reader switch, as this browser last had them;
  // the typing keys at first only on a touch screen where they fit.
  restoreSettings() {
    const typing = remembered("keyboard");
    const folded = document.getElementById("display").classList.contains("folded");
    this.showTyping(typing === null ? matchMedia("(pointer: coarse)").matches && !folded : typing === "on");
    if (remembered("screen-reader") === "on") this.setSpeaking(true);
  }

  listen() {
    window.addEventListener("keydown", (e) => {
      this.speaker.unlock();
      if (e.ctrlKey && !e.altKey && !e.metaKey && (e.key || "").toLowerCase() === "m") {
        e.preventDefault();
        this.toggleFocus();
        return;
      }
      // Alt+R by the key's place, whatever the layout makes of it.
      if (e.altKey && !e.ctrlKey && !e.metaKey && e.code === "KeyR") {
        e.preventDefault();
        this.setSpeaking(!this.speaking);
        return;
      }
      if (!this.running || !this.screenHasKeys()) return;
      const event = dosEvent(e, this.layout);
      if (!event) return;
      e.preventDefault();
      this.push(event);
    });
    // Mouse, pen and touch alike: a touch on a main-menu box is a click there.
    for (const type of ["pointermove", "pointerdown", "pointerup"]) {
      this.canvas.addEventListener(type, (e) => {
        if (type !== "pointermove") this.speaker.unlock();
        if (type === "pointerdown") this.canvas.focus();
        this.push(this.pointer(e));
      });
    }
    this.canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    for (const button of document.querySelectorAll("[data-function]")) {
      this.pageKey(button, { kind: KIND.key, code: 0, scan: functionKeyScan(+button.dataset.function) });
    }
    for (const button of document.querySelectorAll("[data-char]")) this.pageKey(button, { kind: KIND.key, code: +button.dataset.char });
    for (const button of document.querySelectorAll("[data-keypad]")) {
      const key = button.dataset.keypad;
      this.pageKey(button, key === "enter" ? { kind: KIND.key, code: 13 } : { kind: KIND.keypad, code: key.charCodeAt(0) });
    }
    this.buildTyping();
    this.foldKeys();
    for (const viewport of [window, window.visualViewport]) viewport?.addEventListener("resize", () => this.foldKeys());
    // At the next frame: a fold changes the size observed.
    if (window.ResizeObserver) new ResizeObserver(() => requestAnimationFrame(() => this.foldKeys())).observe(this.controls);
    this.restoreSettings();
    document.getElementById("show-typing").addEventListener("click", () => {
      this.showTyping(this.typing.hidden);
      remember("keyboard", this.typing.hidden ? "off" : "on");
    });
    document.getElementById("screen-reader").addEventListener("click", () => this.setSpeaking(!this.speaking));
    document.getElementById("full-screen").addEventListener("click", (e) => {
      const display = document.getElementById("display");
      if (document.fullscreenElement) document.exitFullscreen();
      else if (display.requestFullscreen) display.requestFullscreen();
      if (e.detail !== 0) this.canvas.focus();
    });
    document.getElementById("start-again").addEventListener("click", () => this.startAgain());
  }

  // ---- the screen reader's text ----
  setSpeaking(on) {
    this.speaking = on;
    remember("screen-reader", on ? "on" : "off");
    document.getElementById("screen-reader").setAttribute("aria-checked", String(on));
    this.mirror.hidden = !on;
    this.spokenRows = [];
    this.mirrorText = null;
    this.spoken.textContent = "";
    if (on) this.speak();
  }

  screenChanged() {
    if (!this.speaking || this.speechTimer !== null) return;
    this.speechTimer = setTimeout(() => {
      this.speechTimer = null;
      this.speak();
    }, SPEECH_DELAY_MS);
  }

  // The whole screen into the mirror, what is new on it into the live region.
  speak() {
    const rows = this.rows;
    const text = rows.join("\n");
    if (text === this.mirrorText) return; // a change of colour or of the blink phase only
    this.mirrorText = text;
    this.mirror.textContent = text;
    const spoken = newText(this.spokenRows, rows);
    this.spokenRows = rows;
    if (spoken) this.spoken.textContent = spoken;
  }

  // ---- programs ----
  // `options` as ProgramRunner.start takes them.
  start(name, options) {
    this.running = true;
    this.endStatus = null;
    this.programs.send({ start: name, options });
  }

  // Sections done in a learning system's earlier session, offered beside the title screen.
  // A section is chosen as the trainee would: F2 for the main menu, then its digit.
  offerEarlierProgress(done) {
    this.resumeOffer = offerResume(done, (section) => {
      this.resumeOffer = null;
      this.canvas.focus();
      if (!section) return;
      this.push({ kind: KIND.key, code: 0, scan: functionKeyScan(2) });
      this.push({ kind: KIND.key, code: 48 + section });
    });
  }

  startAgain() {
    document.getElementById("ended").hidden = true;
    this.chains = [];
    this.startStatus.textContent = "";
    this.canvas.focus();
    this.start("vesktut", { keys: [] });
  }

  // ---- test hooks ----
  // The screen drawn now, with the video memory it was drawn from: a promise, as both may have
  // to come from the program worker.
  async snapshot() {
    const shot = await this.programs.ask("snapshot");
    // The worker that draws reads its canvas with the video memory; the page's own canvas is read
    // before any later picture can reach it (they come as messages, after this answer).
    const canvas = shot.canvas ? new Uint8Array(shot.canvas.buffer) : await this.programs.read(0, 0, WIDTH, HEIGHT);
    return { videoMemory: toBase64(shot.videoMemory), cellsOffset: shot.cellsOffset, text: shot.text, canvas: toBase64(canvas) };
  }
}

// Only the built site has a version and the service worker beside it; a learning
// system's package has neither the worker nor the installing (the LMS serves it,
// online). A new build's worker tells the open pages its version; a page of an
// older build then offers a reload, and goes on with its own build until then.
function keepOfflineCopy() {
  if (!VERSION || packagedEdition() || !("serviceWorker" in navigator)) return;
  navigator.serviceWorker.addEventListener("message", (e) => {
    if (e.data && e.data.version && e.data.version !== VERSION) offerNewVersion();
  });
  navigator.serviceWorker.startMessages();
  navigator.serviceWorker
    .register("sw.js")
    .then((registration) => {
      // A page left open looks for a new build whenever it is shown again.
      document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "visible") registration.update().catch(() => {});
      });
    })
    .catch((error) => console.warn(`no offline copy: ${error}`));
}

// Whether the site now serves another build, asked at each hand-over and whenever the
// page is shown again: the only way a page on plain HTTP (no service worker) hears of one.
let looking = false;
async function lookForNewBuild() {
  if (!VERSION || packagedEdition() || looking) return;
  looking = true;
  try {
    const html = await (await fetch(location.href, { cache: "no-cache" })).text();
    const served = /<meta name="vesk-version" content="([0-9a-f]+)">/.exec(html);
    if (served && served[1] !== VERSION) offerNewVersion();
  } catch {
    // no network: nothing to learn now
  } finally {
    looking = false;
  }
}
window.addEventListener("focus", lookForNewBuild);
document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "visible") lookForNewBuild();
});

function offerNewVersion() {
  const reload = document.createElement("a");
  reload.href = location.href;
  reload.textContent = "reload";
  document.getElementById("update-status").replaceChildren("A new version is ready: ", reload);
}

// The page's settings in this browser; a browser that keeps no storage forgets them.
function remembered(name) {
  try {
    return localStorage.getItem(`vesk-${name}`);
  } catch {
    return null;
  }
}

function remember(name, value) {
  try {
    localStorage.setItem(`vesk-${name}`, value);
  } catch {
    // nothing is kept
  }
}

function toBase64(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

const page = new Page();
page.listen();
page.canvas.focus();
page.start("vesktut", { keys: [] });
page.learning = findLearningSystem(document.getElementById("learning-status"));

// For the end-to-end test and the benchmark.
window.veskScreenText = () => page.rows.slice();
window.veskSnapshot = () => page.snapshot();
window.veskCanvasPixels = (left, top, width, height) => page.programs.read(left, top, width, height);
window.veskFreezeBlink = (on) => page.programs.send({ blink: on === undefined ? null : on });
// The programs' timer wake-ups by who asked for them, and the pictures put: a promise.
window.veskCounts = () => page.programs.ask("counts");
window.veskState = () => ({
  program: page.program,
  running: page.running,
  endStatus: page.endStatus,
  chains: page.chains.slice(),
  firstFrameMs: page.firstFrameMs,
  problem: page.problem,
  programsIn: page.programs.where,
  drawing: page.programs.drawing,
  handoverMs: page.handoverMs.slice(),
  tones: page.tones,
  audio: page.speaker.context ? page.speaker.context.state : "none",
  version: VERSION,
  offlineReady: !!(navigator.serviceWorker && navigator.serviceWorker.controller),
});
