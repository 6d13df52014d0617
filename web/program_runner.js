// Runs the tutorial's programs, each a WebAssembly module (vesktut.js, vesksup.js)
// that keeps its own video memory, and draws their screen. It runs in the program
// worker (program_worker.js), so that a program's waits, its steps and its frames
// cost the page's main thread nothing; where no worker can start, on the page.
//
// The runner keeps the program's input queue and its sleep, renders the changed
// cells into the whole picture (`image`) and puts the changed rectangle on its
// surface. It tells the page what the page must know through `outside`:
//   started(name)            a module runs from now on
//   chained(from, to)        a program chained to the other; screenKept(kept) once it runs
//   text(rows)               the 80x25 text, when it changed (not for a colour or the blink alone)
//   progress(done, section)  how far the trainee got, when it changed
//   tone(frequency, ms)      the speaker (a rest only while a tone sounds)
//   shown()                  the first picture was put
//   handedOver(ms)           from a chain to the other program's first frame
//   ended(status)            the program ended
//   failed(name, message)    a module could not be started
// When a program chains to the other, the runner loads that module, hands it the
// hand-over text and the screen's bytes and starts it: the picture is not touched
// in between, so the screen stays.

import { KIND } from "./keys.js";

const PROGRAMS = ["vesktut", "vesksup"];
const KEY_BUFFER = 64;
const BLINK_HALF_PERIOD_MS = 267; // about 1.9 Hz, as in the window
export const WIDTH = 640;
export const HEIGHT = 350;

export class ProgramRunner {
  // `surface.put(image, left, top, width, height)` shows that rectangle of `image`;
  // `missing`: the programs to pretend absent.
  constructor(outside, surface, { missing = [] } = {}) {
    this.outside = outside;
    this.surface = surface;
    this.missing = new Set(missing);
    this.image = new ImageData(WIDTH, HEIGHT);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.module = null;
    this.program = null;
    this.unicode = null;
    this.events = [];
    this.waking = null;
    this.frameRequested = false;
    this.drawnChanges = -1;
    this.drawnBlink = null;
    this.frozenBlink = null;
    this.blinkTimer = null;
    this.codes = new Int16Array(80 * 25).fill(-1); // the characters `rows` shows
    this.rows = [];
    this.progressShown = null;
    this.soundingUntil = 0; // when the last tone told to the page ends
    this.shown = false;
    this.chain = null; // the program chained to and when, until it draws
    this.wakeups = { "program waits": 0, blink: 0 }; // timer wake-ups, by who asked for them
    this.frames = 0; // pictures put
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
      const timer = setTimeout(() => {
        this.wakeups["program waits"] += 1;
        done();
      }, ms);
      this.waking = done;
    });
  }

  // ---- the screen ----
  blinkOn() {
    if (this.frozenBlink !== null) return this.frozenBlink;
    return Math.floor(performance.now() / BLINK_HALF_PERIOD_MS) % 2 === 0;
  }

  // `on`: true or false holds the blink phase there, null lets it run.
  freezeBlink(on) {
    this.frozenBlink = on === null || on === undefined ? null : !!on;
    this.draw(true);
  }

  // The frame is drawn as soon as the program's step is over (it presents before it waits), the
  // presents of one step as one frame.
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
    if (changes !== this.drawnChanges) this.tellText();
    // Only the part of the picture that changed is converted and put.
    const words = m._vesk_render_changes(blink ? 1 : 0, force || this.drawnChanges === -1 ? 1 : 0) >> 2;
    const at = m._vesk_redrawn() >> 2;
    const heap = m.HEAP32;
    const left = heap[at], top = heap[at + 1], width = heap[at + 2], height = heap[at + 3];
    const rgb = m.HEAPU32;
    const out = this.pixels;
    for (let y = top; y < top + height; ++y) {
      for (let i = y * WIDTH + left, end = i + width; i < end; ++i) {
        const v = rgb[words + i];
        out[i] = 0xff000000 | ((v & 0xff) << 16) | (v & 0xff00) | ((v >>> 16) & 0xff);
      }
    }
    if (width > 0 && height > 0) {
      this.surface.put(this.image, left, top, width, height);
      this.frames += 1;
      if (!this.shown) {
        this.shown = true;
        this.outside.shown();
      }
    }
    this.drawnChanges = changes;
    this.drawnBlink = blink;
    if (this.chain && this.chain.to === this.program) {
      this.outside.handedOver(performance.now() - this.chain.at);
      this.chain = null;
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
      this.wakeups.blink += 1;
      this.draw(false);
    }, next - now + 1);
  }

  // Brings `rows`, the 80x25 text, up to the screen, rebuilding only the rows where a character
  // changed; true if one did.
  refreshRows() {
    const m = this.module;
    if (!m) return false;
    const cells = m._vesk_cells();
    const size = m._vesk_cell_size();
    const heap = m.HEAPU8;
    let changed = false;
    for (let r = 0, i = 0; r < 25; ++r) {
      let same = true;
      for (let c = 0; c < 80; ++c, ++i) {
        const code = heap[cells + i * size];
        if (this.codes[i] !== code) {
          this.codes[i] = code;
          same = false;
        }
      }
      if (!same) {
        let row = "";
        for (let c = r * 80; c < r * 80 + 80; ++c) row += this.unicode[this.codes[c]];
        this.rows[r] = row;
        changed = true;
      }
    }
    return changed;
  }

  // The page is told the text when it changed (a copy: `rows` changes in place).
  tellText() {
    if (this.refreshRows()) this.outside.text(this.rows.slice());
  }

  tellProgress() {
    const m = this.module;
    const done = m._vesk_sections_done();
    const section = m._vesk_section_in_progress();
    if (this.progressShown && this.progressShown.done === done && this.progressShown.section === section) return;
    this.progressShown = { done, section };
    this.outside.progress(done, section);
  }

  // The screen as it is drawn now, with the video memory it was drawn from (brought up to date as
  // a frame would be, so what is compared is what the changed cells made of the picture).
  snapshot() {
    this.draw(false);
    this.tellText();
    const m = this.module;
    if (!m) return { videoMemory: new Uint8Array(0), cellsOffset: 0, text: [] };
    const start = m._vesk_video();
    return {
      videoMemory: m.HEAPU8.slice(start, start + m._vesk_video_size()),
      cellsOffset: m._vesk_cells() - start,
      text: this.rows.slice(),
    };
  }

  // A message of the page (passed on by program_worker.js); the answer to an `ask`.
  receive(data) {
    if (data.start) this.start(data.start, data.options);
    else if (data.event) this.push(data.event);
    else if ("blink" in data) this.freezeBlink(data.blink);
    else if (data.what === "snapshot") return this.snapshot();
    else if (data.what === "counts") return this.counts();
    return undefined;
  }

  // The timer wake-ups by who asked, the pictures put, whether something on the screen blinks and a
  // blink wake-up is due, and when (the runner's clock, for rates over a span it measured itself).
  counts() {
    const blinks = !!this.module && this.module._vesk_blink_matters() !== 0;
    return { wakeups: { ...this.wakeups }, frames: this.frames, blinks, blinkDue: this.blinkTimer !== null, at: performance.now() };
  }

  // ---- the speaker ----
  // The page sounds a tone until it ends or the next one comes: a rest after a tone that has run
  // out changes nothing there, and is not sent (at the title, half the messages to the page).
  tone(frequency, ms) {
    const now = performance.now();
    const audible = frequency > 0 && frequency !== 32767 && ms > 0;
    if (!audible && now >= this.soundingUntil) return;
    this.soundingUntil = audible ? now + ms : now;
    this.outside.tone(frequency, ms);
  }

  // ---- programs ----
  hostFor(name, handover, keptScreen) {
    const runner = this;
    return {
      handover,
      keptScreen,
      sleep: (ms) => runner.sleep(ms),
      hasEvent: () => runner.events.length > 0,
      takeEvent: () => runner.events.shift() || null,
      present: () => {
        runner.requestFrame();
        runner.tellProgress();
      },
      tone: (frequency, ms) => runner.tone(frequency, ms),
      chainTo(other, text, screen) {
        if (!PROGRAMS.includes(other) || runner.missing.has(other)) return false;
        runner.outside.chained(name, other);
        runner.chain = { to: other, at: performance.now() };
        setTimeout(() => runner.start(other, { handover: text, keptScreen: screen }), 0);
        return true;
      },
      ended(status) {
        runner.draw(true);
        runner.tellProgress();
        runner.outside.ended(status);
      },
    };
  }

  // `keys` replace what is queued.
  async start(name, { handover = "", keptScreen = null, keys = null } = {}) {
    if (keys) this.events = keys.slice();
    try {
      const create = (await import(`./${name}.js`)).default;
      const module = await create({
        veskHost: this.hostFor(name, handover, keptScreen),
        // The module's main runs as soon as it is ready; the runner switches to it then.
        preRun: [
          (m) => {
            this.module = m;
            this.program = name;
            this.drawnChanges = -1;
            if (!this.unicode) this.unicode = Array.from({ length: 256 }, (_, c) => String.fromCodePoint(m._vesk_unicode(c)));
            this.outside.started(name);
          },
        ],
        printErr: (text) => console.warn(`${name}: ${text}`),
      });
      if (keptScreen) this.outside.screenKept(module._vesk_adopted_screen() !== 0);
    } catch (error) {
      this.chain = null;
      this.outside.failed(name, String(error));
    }
  }
}
