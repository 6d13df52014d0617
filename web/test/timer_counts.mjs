// Counting the timer wake-ups of the page's main thread: every setTimeout,
// setInterval and requestAnimationFrame callback that runs. Given to
// page.addInitScript, so it wraps the timer functions before the page's scripts run;
// window.veskTimerCounts() then tells how many have run, as { "page's own": n }
// (the programs' wake-ups in their worker are counted there: window.veskCounts()).
// window.veskCountTimers(false) puts the browser's own functions back while the
// page's time is measured, and (true) wraps them again.
export function countTimers() {
  let count = 0;
  const names = ["setTimeout", "setInterval", "requestAnimationFrame"];
  const originals = Object.fromEntries(names.map((name) => [name, window[name]]));
  const wrapped = Object.fromEntries(
    names.map((name) => {
      const original = originals[name].bind(window);
      const wrapper = (callback, ...rest) =>
        original((...args) => {
          count += 1;
          return callback(...args);
        }, ...rest);
      return [name, wrapper];
    }),
  );
  window.veskCountTimers = (on) => {
    for (const name of names) window[name] = on ? wrapped[name] : originals[name];
  };
  window.veskCountTimers(true);
  window.veskTimerCounts = () => ({ "page's own": count });
}
