// The display host of the tutorial in a web page.
//
// Each program is a WebAssembly module (vesktut.js, vesksup.js) that keeps its
// own video memory; the page draws it on the canvas through the module's raster
// (the native one), forwards keys and the mouse as input events in DOS form, and
// plays the speaker's tones through Web Audio. When a program chains to the other,
// the page loads that module, hands it the hand-over text and the screen's bytes
// and starts it: the canvas is not touched in between, so the screen stays.

import { KIND, dosEvent, functionKeyScan } from "./keys.js";

const PROGRAMS = ["vesktut", "vesksup"];
const KEY_BUFFER = 64;
const BLINK_HALF_PERIOD_MS = 267; // about 1.9 Hz, as in the window
const WIDTH = 640;
const HEIGHT = 350;

class Speaker {
  constructor() {
    this.context = null;
    this.voice = null;
  }

  // Browsers keep audio muted until the person using the page pressed a key or clicked.
  unlock() {
    if (this.context) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (AudioContext) this.context = new AudioContext();
  }

  tone(frequency, ms) {
    this.stop();
    if (!this.context || frequency <= 0 || frequency === 32767 || ms <= 0) return;
    const ctx = this.context;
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

class Page {
  constructor() {
    const params = new URLSearchParams(location.search);
    // A module the page pretends not to have, to show a failed hand-over.
    this.missing = new Set((params.get("missing") || "").split(",").filter(Boolean));
    this.canvas = document.getElementById("screen");
    this.context2d = this.canvas.getContext("2d", { alpha: false });
    this.image = this.context2d.createImageData(WIDTH, HEIGHT);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.events = [];
    this.waking = null;
    this.module = null;
    this.program = null;
    this.frameRequested = false;
    this.drawnChanges = -1;
    this.drawnBlink = null;
    this.frozenBlink = null;
    this.firstFrameMs = null;
    this.running = false;
    this.endStatus = null;
    this.chains = [];
    this.handoverStart = null;
    this.handoverMs = [];
    this.tones = 0;
    this.unicode = null;
    this.speaker = new Speaker();
    this.statusLine = document.getElementById("status");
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

  listen() {
    window.addEventListener("keydown", (e) => {
      this.speaker.unlock();
      if (!this.running) return; // the page's own buttons have the keys then (Start again)
      const event = dosEvent(e);
      if (!event) return;
      e.preventDefault();
      this.push(event);
    });
    for (const type of ["pointermove", "pointerdown", "pointerup"]) {
      this.canvas.addEventListener(type, (e) => {
        if (type === "pointerdown") {
          this.speaker.unlock();
          this.canvas.focus();
        }
        this.push(this.pointer(e));
      });
    }
    this.canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    for (const button of document.querySelectorAll("[data-function]")) {
      button.addEventListener("click", () => {
        this.speaker.unlock();
        this.push({ kind: KIND.key, code: 0, scan: functionKeyScan(+button.dataset.function) });
        this.canvas.focus();
      });
    }
    for (const button of document.querySelectorAll("[data-keypad]")) {
      button.addEventListener("click", () => {
        this.speaker.unlock();
        const key = button.dataset.keypad;
        this.push(key === "enter" ? { kind: KIND.key, code: 13 } : { kind: KIND.keypad, code: key.charCodeAt(0) });
        this.canvas.focus();
      });
    }
    document.getElementById("full-screen").addEventListener("click", () => {
      const display = document.getElementById("display");
      if (document.fullscreenElement) document.exitFullscreen();
      else if (display.requestFullscreen) display.requestFullscreen();
      this.canvas.focus();
    });
    document.getElementById("start-again").addEventListener("click", () => this.startAgain());
  }

  // ---- the screen ----
  blinkOn() {
    if (this.frozenBlink !== null) return this.frozenBlink;
    return Math.floor(performance.now() / BLINK_HALF_PERIOD_MS) % 2 === 0;
  }

  requestFrame() {
    if (this.frameRequested) return;
    this.frameRequested = true;
    requestAnimationFrame(() => {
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
    if (!force && changes === this.drawnChanges && (!blinkShows || blink === this.drawnBlink)) return;
    const words = m._vesk_render(blink ? 1 : 0) >> 2;
    const rgb = m.HEAPU32.subarray(words, words + WIDTH * HEIGHT);
    const out = this.pixels;
    for (let i = 0; i < out.length; ++i) {
      const v = rgb[i];
      out[i] = 0xff000000 | ((v & 0xff) << 16) | (v & 0xff00) | ((v >>> 16) & 0xff);
    }
    this.context2d.putImageData(this.image, 0, 0);
    this.drawnChanges = changes;
    this.drawnBlink = blink;
    if (this.firstFrameMs === null) this.firstFrameMs = performance.now();
    if (this.handoverStart !== null && this.program === this.chains[this.chains.length - 1].to) {
      this.handoverMs.push(performance.now() - this.handoverStart);
      this.handoverStart = null;
    }
  }

  blinkLoop() {
    const now = performance.now();
    const next = (Math.floor(now / BLINK_HALF_PERIOD_MS) + 1) * BLINK_HALF_PERIOD_MS;
    setTimeout(() => {
      this.draw(false);
      this.blinkLoop();
    }, next - now + 1);
  }

  // ---- programs ----
  hostFor(name, handover, keptScreen) {
    const page = this;
    return {
      handover,
      keptScreen,
      sleep: (ms) => page.sleep(ms),
      hasEvent: () => page.events.length > 0,
      takeEvent: () => page.events.shift() || null,
      present: () => page.requestFrame(),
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
      },
    };
  }

  async start(name, handover, keptScreen) {
    this.running = true;
    this.endStatus = null;
    try {
      const create = (await import(`./${name}.js`)).default;
      const module = await create({
        veskHost: this.hostFor(name, handover, keptScreen),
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
      this.statusLine.textContent = `The program ${name} could not be started (${error}).`;
      document.getElementById("ended").hidden = false;
    }
  }

  startAgain() {
    document.getElementById("ended").hidden = true;
    this.events = [];
    this.chains = [];
    this.handoverStart = null;
    this.statusLine.textContent = "";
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

  // The screen drawn now, with the video memory it was drawn from.
  snapshot() {
    this.draw(true);
    return {
      videoMemory: this.videoMemoryBase64(),
      cellsOffset: this.module ? this.module._vesk_cells() - this.module._vesk_video() : 0,
      canvas: toBase64(new Uint8Array(this.context2d.getImageData(0, 0, WIDTH, HEIGHT).data.buffer)),
      text: this.screenText(),
    };
  }
}

function toBase64(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

const page = new Page();
page.listen();
page.blinkLoop();
page.canvas.focus();
page.start("vesktut", "", null);

// For the end-to-end test and the benchmark.
window.veskScreenText = () => page.screenText();
window.veskVideoMemory = () => page.videoMemoryBase64();
window.veskSnapshot = () => page.snapshot();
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
  handoverMs: page.handoverMs.slice(),
  tones: page.tones,
  audio: page.speaker.context ? page.speaker.context.state : "none",
  queuedEvents: page.events.length,
});
