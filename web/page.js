// The display host of the tutorial in a web page.
//
// Each program is a WebAssembly module (vesktut.js, vesksup.js) that keeps its
// own video memory; the page draws it on the canvas through the module's raster
// (the native one), forwards keys and the mouse as input events in DOS form, and
// plays the speaker's tones through Web Audio. When a program chains to the other,
// the page loads that module, hands it the hand-over text and the screen's bytes
// and starts it: the canvas is not touched in between, so the screen stays.
//
// Around the screen: the function keys, the numeric keypad and, for touch
// screens, typing keys; Ctrl+M moves the focus between the screen and those
// controls. A "Screen reader" switch mirrors the text screen into a live region.
// A service worker keeps the site for use without a network. In a learning system
// (scorm.js) the page reports the trainee's progress and may offer to resume (resume.js).

import { KIND, dosEvent, functionKeyScan } from "./keys.js";
import { newText } from "./screen_text.js";
import { connectLearningSystem, packagedEdition } from "./scorm.js";
import { offerResume } from "./resume.js";

const PROGRAMS = ["vesktut", "vesksup"];
const KEY_BUFFER = 64;
const BLINK_HALF_PERIOD_MS = 267; // about 1.9 Hz, as in the window
const WIDTH = 640;
const HEIGHT = 350;
const SPEECH_DELAY_MS = 300; // lets a screen finish drawing before it is read out
// The build writes the site's version here; the modules are fetched under it, so
// a new build is never mixed with an old one held in a cache.
const VERSION = document.querySelector('meta[name="vesk-version"]').content.replace(/^@.*@$/, "");
const VERSIONED = VERSION ? `?v=${VERSION}` : "";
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

// The canvas the picture is put on. Where the browser can hand a canvas over to a
// worker, screen_worker.js puts the changed rectangles on it, so a frame costs the
// main thread no painting; elsewhere, or when the worker does not start, the page
// puts them itself. The whole picture stays here in `image` either way. The worker
// is asked first whether it runs (the canvas, once handed over, cannot come back);
// what is drawn before the answer waits in `image` and is put whole then.
class ScreenCanvas {
  constructor(canvas, shown) {
    this.canvas = canvas;
    this.shown = shown; // called once, when the first picture is put
    this.image = new ImageData(WIDTH, HEIGHT);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.context2d = null;
    this.worker = null;
    this.way = null; // "worker" or "page" once known
    this.waiting = false; // a picture was drawn before the way was known
    this.reads = new Map();
    this.nextRead = 0;
    this.known = new Promise((resolve) => (this.knowWay = resolve));
    this.startWorker();
  }

  startWorker() {
    if (!this.canvas.transferControlToOffscreen || typeof Worker === "undefined") return this.use("page");
    let worker;
    try {
      worker = new Worker(new URL(`./screen_worker.js${VERSIONED}`, import.meta.url), { type: "module" });
    } catch {
      return this.use("page");
    }
    worker.onerror = () => {
      if (this.way) return;
      worker.terminate();
      this.use("page");
    };
    worker.onmessage = ({ data }) => {
      if (data.hello && !this.way) {
        let offscreen;
        try {
          offscreen = this.canvas.transferControlToOffscreen();
        } catch {
          worker.terminate();
          return this.use("page");
        }
        worker.postMessage({ canvas: offscreen }, [offscreen]);
        this.worker = worker;
        this.use("worker");
      } else if (data.read !== undefined) {
        this.reads.get(data.read)(new Uint8Array(data.pixels));
        this.reads.delete(data.read);
      }
    };
    worker.postMessage({ hello: true });
  }

  use(way) {
    this.way = way;
    if (way === "page") this.context2d = this.canvas.getContext("2d", { alpha: false });
    if (this.waiting) this.put(0, 0, WIDTH, HEIGHT);
    this.knowWay();
  }

  // Puts that rectangle of `image` on the canvas.
  put(left, top, width, height) {
    if (width <= 0 || height <= 0) return;
    if (this.way === "page") {
      this.context2d.putImageData(this.image, 0, 0, left, top, width, height);
    } else if (this.way === "worker") {
      const part = new Uint32Array(width * height);
      for (let y = 0; y < height; ++y) {
        const from = (top + y) * WIDTH + left;
        part.set(this.pixels.subarray(from, from + width), y * width);
      }
      this.worker.postMessage({ pixels: part.buffer, left, top, width, height }, [part.buffer]);
    } else {
      this.waiting = true;
      return;
    }
    if (this.shown) {
      this.shown();
      this.shown = null;
    }
  }

  // What the canvas shows in that rectangle, RGBA: a promise, as the worker is asked for it.
  async read(left, top, width, height) {
    await this.known;
    if (this.way === "page") return new Uint8Array(this.context2d.getImageData(left, top, width, height).data.buffer);
    const id = this.nextRead++;
    const pixels = new Promise((resolve) => this.reads.set(id, resolve));
    this.worker.postMessage({ read: id, left, top, width, height });
    return pixels;
  }
}

class Page {
  constructor() {
    const params = new URLSearchParams(location.search);
    // A module the page pretends not to have, to show a failed hand-over.
    this.missing = new Set((params.get("missing") || "").split(",").filter(Boolean));
    this.canvas = document.getElementById("screen");
    this.screen = new ScreenCanvas(this.canvas, () => {
      this.firstFrameMs = performance.now();
      keepOfflineCopy(); // after the first frame, so its downloads do not delay it
    });
    this.events = [];
    this.waking = null;
    this.module = null;
    this.program = null;
    this.frameRequested = false;
    this.drawnChanges = -1;
    this.drawnBlink = null;
    this.frozenBlink = null;
    this.blinkTimer = null;
    this.speaking = false;
    this.spokenRows = [];
    this.mirrorText = null;
    this.speechTimer = null;
    this.firstFrameMs = null;
    this.running = false;
    this.endStatus = null;
    this.chains = [];
    this.handoverStart = null;
    this.handoverMs = [];
    this.tones = 0;
    this.unicode = null;
    this.speaker = new Speaker();
    this.startStatus = document.getElementById("start-status");
    this.controls = document.getElementById("controls");
    this.typing = document.getElementById("typing");
    this.mirror = document.getElementById("mirror");
    this.spoken = document.getElementById("spoken");
  }

  // ---- input ----
  push(event) {
    const last = this.events[this.events.length - 1];
    if (event.kind === KIND.mouse && last && last.kind === KIND.mouse && last.buttons === event.buttons) {
      this.events[this.events.length - 1] = event; // a move: only the newest position matters
    } else if (this.events.length < KEY_BUFFER) {
      this.events.push(event);
    }
    if (this.waking) this.waking();
  }

  sleep(ms) {
    return new Promise((resolve) => {
      const done = () => {
        clearTimeout(timer);
        this.waking = null;
        resolve();
      };
      const timer = setTimeout(done, ms);
      this.waking = done;
    });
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

  // The keyboard choice and the screen reader switch, as this browser last had them.
  restoreSettings() {
    const typing = remembered("keyboard");
    this.showTyping(typing === null ? matchMedia("(pointer: coarse)").matches : typing === "on");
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
      const event = dosEvent(e);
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
    const rows = this.screenText();
    const text = rows.join("\n");
    if (text === this.mirrorText) return; // a change of colour or of the blink phase only
    this.mirrorText = text;
    this.mirror.textContent = text;
    const spoken = newText(this.spokenRows, rows);
    this.spokenRows = rows;
    if (spoken) this.spoken.textContent = spoken;
  }

  // ---- the screen ----
  blinkOn() {
    if (this.frozenBlink !== null) return this.frozenBlink;
    return Math.floor(performance.now() / BLINK_HALF_PERIOD_MS) % 2 === 0;
  }

  // The frame is drawn as soon as the program's step is over (it presents before it waits), the
  // presents of one step as one frame, not in an animation frame of this thread: that would cost
  // the main thread a rendering update of its own for each frame.
  requestFrame() {
    if (this.frameRequested) return;
    this.frameRequested = true;
    queueMicrotask(() => {
      this.frameRequested = false;
      this.draw(false);
    });
  }

  draw(force) {
    const m = this.module;
    if (!m) return;
    const changes = m._vesk_changes();
    const blink = this.blinkOn();
    const blinkShows = m._vesk_blink_matters() !== 0;
    if (blinkShows) this.scheduleBlink();
    if (!force && changes === this.drawnChanges && (!blinkShows || blink === this.drawnBlink)) return;
    if (changes !== this.drawnChanges) this.screenChanged();
    // Only the part of the picture that changed is converted and put on the canvas.
    const words = m._vesk_render_changes(blink ? 1 : 0, force || this.drawnChanges === -1 ? 1 : 0) >> 2;
    const at = m._vesk_redrawn() >> 2;
    const [left, top, width, height] = m.HEAP32.subarray(at, at + 4);
    const rgb = m.HEAPU32;
    const out = this.screen.pixels;
    for (let y = top; y < top + height; ++y) {
      for (let i = y * WIDTH + left, end = i + width; i < end; ++i) {
        const v = rgb[words + i];
        out[i] = 0xff000000 | ((v & 0xff) << 16) | (v & 0xff00) | ((v >>> 16) & 0xff);
      }
    }
    this.screen.put(left, top, width, height);
    this.drawnChanges = changes;
    this.drawnBlink = blink;
    if (this.handoverStart !== null && this.program === this.chains[this.chains.length - 1].to) {
      this.handoverMs.push(performance.now() - this.handoverStart);
      this.handoverStart = null;
    }
  }

  // One wake-up at the next blink phase, and only while something on the screen
  // blinks (blinking text, the cursor); draw() asks again while it does.
  scheduleBlink() {
    if (this.blinkTimer !== null || this.frozenBlink !== null) return;
    const now = performance.now();
    const next = (Math.floor(now / BLINK_HALF_PERIOD_MS) + 1) * BLINK_HALF_PERIOD_MS;
    this.blinkTimer = setTimeout(() => {
      this.blinkTimer = null;
      this.draw(false);
    }, next - now + 1);
  }

  // ---- programs ----
  hostFor(name, handover, keptScreen, mainMenu) {
    const page = this;
    return {
      handover,
      keptScreen,
      mainMenu,
      sleep: (ms) => page.sleep(ms),
      hasEvent: () => page.events.length > 0,
      takeEvent: () => page.events.shift() || null,
      present: () => {
        page.requestFrame();
        page.learning.observe(page.progress());
      },
      tone: (frequency, ms) => {
        page.tones += 1;
        page.speaker.tone(frequency, ms);
      },
      chainTo(other, text, screen) {
        if (!PROGRAMS.includes(other) || page.missing.has(other)) return false;
        page.chains.push({ from: name, to: other });
        page.handoverStart = performance.now();
        setTimeout(() => page.start(other, text, screen), 0);
        return true;
      },
      ended(status) {
        page.speaker.stop();
        page.running = false;
        page.endStatus = status;
        page.draw(true);
        document.getElementById("ended").hidden = false;
        document.getElementById("start-again").focus();
        page.learning.observe(page.progress());
        page.learning.finish();
      },
    };
  }

  // `mainMenu`: VESKTUT opens on its main menu, as when VESKSUP hands back.
  async start(name, handover, keptScreen, mainMenu = false) {
    this.running = true;
    this.endStatus = null;
    try {
      const create = (await import(`./${name}.js${VERSIONED}`)).default;
      const module = await create({
        veskHost: this.hostFor(name, handover, keptScreen, mainMenu),
        locateFile: (path, directory) => directory + path + VERSIONED,
        // The module's main runs as soon as it is ready; the page switches to it then.
        preRun: [
          (m) => {
            this.module = m;
            this.program = name;
            this.drawnChanges = -1;
          },
        ],
        printErr: (text) => console.warn(`${name}: ${text}`),
      });
      const chain = this.chains[this.chains.length - 1];
      if (chain && chain.to === name && chain.screenKept === undefined) chain.screenKept = module._vesk_adopted_screen() !== 0;
      if (!this.unicode) this.unicode = Array.from({ length: 256 }, (_, c) => String.fromCodePoint(module._vesk_unicode(c)));
    } catch (error) {
      this.running = false;
      this.startStatus.textContent = `The program ${name} could not be started (${error}).`;
      document.getElementById("ended").hidden = false;
    }
  }

  // The first start: where a learning system's earlier session says, or the title.
  // A section starts from the main menu, chosen by its digit as the trainee would.
  startFirst() {
    offerResume(this.learning.doneBefore, (section) => {
      this.canvas.focus();
      if (section) this.events.push({ kind: KIND.key, code: 48 + section });
      this.start("vesktut", "", null, section !== 0);
    });
  }

  // How far the trainee got, as the program shows it.
  progress() {
    const m = this.module;
    return m ? { done: m._vesk_sections_done(), section: m._vesk_section_in_progress() } : null;
  }

  startAgain() {
    document.getElementById("ended").hidden = true;
    this.events = [];
    this.chains = [];
    this.handoverStart = null;
    this.startStatus.textContent = "";
    this.canvas.focus();
    this.start("vesktut", "", null);
  }

  // ---- test hooks ----
  screenText() {
    const m = this.module;
    if (!m || !this.unicode) return [];
    const cells = m._vesk_cells();
    const size = m._vesk_cell_size();
    const heap = m.HEAPU8;
    const rows = [];
    for (let r = 0; r < 25; ++r) {
      let row = "";
      for (let c = 0; c < 80; ++c) row += this.unicode[heap[cells + (r * 80 + c) * size]];
      rows.push(row);
    }
    return rows;
  }

  videoMemoryBase64() {
    const m = this.module;
    if (!m) return "";
    const start = m._vesk_video();
    return toBase64(m.HEAPU8.subarray(start, start + m._vesk_video_size()));
  }

  // The screen drawn now, with the video memory it was drawn from (brought up to date as a frame
  // would be, so what is compared is what the changed cells made of the picture): a promise, as
  // the canvas's pixels may have to come from its worker.
  async snapshot() {
    this.draw(false);
    const shown = {
      videoMemory: this.videoMemoryBase64(),
      cellsOffset: this.module ? this.module._vesk_cells() - this.module._vesk_video() : 0,
      text: this.screenText(),
    };
    return { ...shown, canvas: toBase64(await this.screen.read(0, 0, WIDTH, HEIGHT)) };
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
page.learning = connectLearningSystem(document.getElementById("learning-status"));
page.startFirst();

// For the end-to-end test and the benchmark.
window.veskScreenText = () => page.screenText();
window.veskVideoMemory = () => page.videoMemoryBase64();
window.veskSnapshot = () => page.snapshot();
window.veskCanvasPixels = (left, top, width, height) => page.screen.read(left, top, width, height);
window.veskFreezeBlink = (on) => {
  page.frozenBlink = on === null || on === undefined ? null : !!on;
  page.draw(true);
};
window.veskState = () => ({
  program: page.program,
  running: page.running,
  endStatus: page.endStatus,
  chains: page.chains.slice(),
  firstFrameMs: page.firstFrameMs,
  drawing: page.screen.way,
  handoverMs: page.handoverMs.slice(),
  tones: page.tones,
  audio: page.speaker.context ? page.speaker.context.state : "none",
  queuedEvents: page.events.length,
  version: VERSION,
  offlineReady: !!(navigator.serviceWorker && navigator.serviceWorker.controller),
});
