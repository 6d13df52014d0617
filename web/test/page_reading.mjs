// Reading the tutorial's page in the end-to-end tests: the text screen and the
// page's state through its test hooks, waits for what the screen shows, the
// walk through ENTER prompts, and axe-core's accessibility rules.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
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

// axe-core with every rule on the page (or frame) as it is now: a line for each violation,
// `where` first.
export async function axeViolations(page, where) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8"));
  return page.evaluate(async (at) => {
    const every = window.axe.getRules().map((rule) => rule.ruleId);
    const { violations } = await window.axe.run(document, { runOnly: { type: "rule", values: every } });
    return violations.map((v) => `${at}: ${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  }, where);
}
