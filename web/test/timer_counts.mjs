// Counting the page's timer wake-ups, by who asked for them: the program's waits
// (the page's sleep), the blink timer, frames, or anything else. Given to
// page.addInitScript, so it wraps the timer functions before the page's scripts run;
// window.veskTimerCounts() then tells how many callbacks of each kind have run.
// Telling who asked takes a stack trace at every call, which costs the page more
// than some of its wake-ups do: window.veskCountTimers(false) puts the browser's own
// functions back while the page's time is measured, and (true) wraps them again.
export function countTimers() {
  const counts = {};
  const source = () => {
    const stack = new Error().stack || "";
    if (/\bsleep\b/.test(stack)) return "program waits";
    if (/blink/i.test(stack)) return "blink";
    if (/\brequestFrame\b/.test(stack)) return "frames";
    return "other";
  };
  const names = ["setTimeout", "setInterval", "requestAnimationFrame"];
  const originals = Object.fromEntries(names.map((name) => [name, window[name]]));
  const wrapped = Object.fromEntries(
    names.map((name) => {
      const original = originals[name].bind(window);
      const wrapper = (callback, ...rest) => {
        const from = source();
        return original((...args) => {
          counts[from] = (counts[from] || 0) + 1;
          return callback(...args);
        }, ...rest);
      };
      return [name, wrapper];
    }),
  );
  window.veskCountTimers = (on) => {
    for (const name of names) window[name] = on ? wrapped[name] : originals[name];
  };
  window.veskCountTimers(true);
  window.veskTimerCounts = () => ({ ...counts });
}
