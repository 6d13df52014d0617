// The worker the programs run in (program_runner.js), so that at rest the page's
// main thread has nothing to do: the program's waits, its steps and its frames are
// all here. The screen is drawn on the page's canvas, handed over to this worker;
// where the browser cannot hand a canvas over, each changed rectangle is sent to
// the page, which puts it.
// Messages from the page:
//   { hello: true }                          answered { hello: true }: the worker runs
//   { setup: { canvas, missing } } once; canvas is an OffscreenCanvas or null
//   { ask, what: "read", args }              answered { answer: ask, value }: the RGBA bytes the
//                                            canvas shows at args (left, top, width, height)
//   anything else                            ProgramRunner.receive, answered so where it has an `ask`;
//                                            a snapshot with the canvas's RGBA of the same moment
// To the page: { call, args }, a call of the runner's `outside` (and "put" with a
// rectangle's RGBA bytes where the page draws, "broke" with a failed promise's reason).
import { ProgramRunner } from "./program_runner.js";

let runner = null;
let context = null;

const outside = new Proxy({}, { get: (_, call) => (...args) => self.postMessage({ call, args }) });

// Where the page draws, a changed rectangle's pixels, row after row.
const sentToPage = {
  put(image, left, top, width, height) {
    const whole = new Uint32Array(image.data.buffer);
    const part = new Uint32Array(width * height);
    for (let y = 0; y < height; ++y) {
      const from = (top + y) * image.width + left;
      part.set(whole.subarray(from, from + width), y * width);
    }
    self.postMessage({ call: "put", args: [part.buffer, left, top, width, height] }, [part.buffer]);
  },
};

const onCanvas = {
  put: (image, left, top, width, height) => context.putImageData(image, 0, 0, left, top, width, height),
};

// A promise that failed in here (a program's step runs in one) is an error the page hears of.
self.onunhandledrejection = (event) => outside.broke(String(event.reason));

self.onmessage = ({ data }) => {
  if (data.hello) {
    self.postMessage({ hello: true });
  } else if (data.setup) {
    const { canvas, missing } = data.setup;
    if (canvas) context = canvas.getContext("2d", { alpha: false });
    runner = new ProgramRunner(outside, canvas ? onCanvas : sentToPage, { missing });
  } else if (data.what === "read") {
    const [left, top, width, height] = data.args;
    self.postMessage({ answer: data.ask, value: context.getImageData(left, top, width, height).data });
  } else {
    const value = runner.receive(data);
    // Read in the same step as the video memory: a frame may come between two messages.
    if (data.what === "snapshot" && context) value.canvas = context.getImageData(0, 0, context.canvas.width, context.canvas.height).data;
    if (data.ask !== undefined) self.postMessage({ answer: data.ask, value });
  }
};
