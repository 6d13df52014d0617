// Reading the tutorial's page in the end-to-end tests: the text screen and the
// page's state through its test hooks, waits for what the screen shows, and the
// walk through ENTER prompts.
import assert from "node:assert/strict";
import { patient } from "./browser.mjs";

export const screen = (page) => page.evaluate(() => window.veskScreenText());
export const state = (page) => page.evaluate(() => window.veskState());
// The text at (row, col), 1-based as the screens are described.
export const at = (rows, row, col, length) => (rows[row - 1] || "").substr(col - 1, length);
export const shows = (row, col, text) => (rows) => at(rows, row, col, text.length) === text;

// Waits until `predicate(rows, state)` holds; fails after `timeoutMs` (scaled by VESK_TEST_PATIENCE).
export async function waitFor(page, what, predicate, timeoutMs = 60000) {
  const end = Date.now() + patient(timeoutMs);
  let rows = [];
  let now = {};
  while (Date.now() < end) {
    rows = await screen(page);
    now = await state(page);
    if (predicate(rows, now)) return rows;
    await page.waitForTimeout(40);
  }
  assert.fail(`timed out waiting for ${what}; state ${JSON.stringify(now)}; screen:\n${rows.join("\n")}`);
}

export function expectAt(rows, row, col, text) {
  assert.equal(at(rows, row, col, text.length), text, `(${row},${col}) on the screen:\n${rows.join("\n")}`);
}

// Strikes Enter (by `pressEnter`) at each ENTER prompt (rows 23-24) until `done` holds.
export async function enterUntil(page, pressEnter, what, done, maxPresses) {
  for (let press = 0; press <= maxPresses; ++press) {
    const rows = await waitFor(page, `an ENTER prompt or ${what}`, (r) => done(r) || /<ENTER>/.test(r[22] + r[23]));
    if (done(rows)) return rows;
    await pressEnter();
    const pressed = rows.slice(2).join("\n");
    await waitFor(page, "the screen to answer Enter", (r) => r.slice(2).join("\n") !== pressed);
  }
  assert.fail(`${what} not reached after ${maxPresses} Enter presses`);
}
