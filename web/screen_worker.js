// The screen's canvas, drawn in a worker so that a frame costs the page's main
// thread no painting. page.js keeps the whole picture and runs the program; it
// posts here the canvas (once, as an OffscreenCanvas) and then each changed
// rectangle's pixels, which this worker puts on the canvas as they come.
// Messages, each answered only where said:
//   { hello: true }                        answered { hello: true }: the worker runs
//   { canvas }                             the canvas to draw on from now on
//   { pixels, left, top, width, height }   RGBA bytes of that rectangle, row after row
//   { read, left, top, width, height }     answered { read, pixels }: what the canvas shows there
let context = null;

self.onmessage = ({ data }) => {
  if (data.hello) {
    self.postMessage({ hello: true });
  } else if (data.canvas) {
    context = data.canvas.getContext("2d", { alpha: false });
  } else if (data.pixels) {
    const { pixels, left, top, width, height } = data;
    context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), left, top);
  } else if (data.read !== undefined) {
    const { read, left, top, width, height } = data;
    const pixels = context.getImageData(left, top, width, height).data.buffer;
    self.postMessage({ read, pixels }, [pixels]);
  }
};
