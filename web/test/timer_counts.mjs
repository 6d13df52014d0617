// Counting the page's timer wake-ups, by who asked for them: the program's waits
// (the page's sleep), the blink timer, frames, or anything else. Given to
// page.addInitScript, so it wraps the timer functions before the page's scripts run;
// window.veskTimerCounts() then tells how many callbacks of each kind have run.
export function countTimers() {
  const counts = {};
  const source = () => {
    const stack = new Error().stack || "";
    if (/\bsleep\b/.test(stack)) return "program waits";
    if (/blink/i.test(stack)) return "blink";
    if (/\brequestFrame\b/.test(stack)) return "frames";
    return "other";
  };
  const wrap = (name) => {
    const original = window[name].bind(window);
    window[name] = (callback, ...rest) => {
      const from = source();
      return original((...args) => {
        counts[from] = (counts[from] || 0) + 1;
        return callback(...args);
      }, ...rest);
    };
  };
  for (const name of ["setTimeout", "setInterval", "requestAnimationFrame"]) wrap(name);
  window.veskTimerCounts = () => ({ ...counts });
}

