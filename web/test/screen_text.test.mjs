// What the screen reader is given of a screen: a table of screens before and after.
import assert from "node:assert/strict";
import { test } from "node:test";
import { newText, spokenRow } from "../screen_text.js";

const blank = " ".repeat(80);
const screenOf = (rows) => Array.from({ length: 25 }, (_, i) => (rows[i + 1] || "").padEnd(80));

test("rows are read as words", () => {
  assert.equal(spokenRow("╔═══╗ ║ 1 ║  VESK System Overview   "), "1 VESK System Overview");
  assert.equal(spokenRow("12:35:48 12/24/26 1835Z *** HOURLY PENDING ***"), "*** HOURLY PENDING ***");
  assert.equal(spokenRow(blank), "");
});

test("only the rows that changed are new text", () => {
  const title = screenOf({ 1: "12:35:48 12/24/26 1835Z *** HOURLY PENDING ***", 23: " Press the <SPACE BAR> to begin" });
  const cases = [
    ["a first screen: every row with words", [], title, "*** HOURLY PENDING ***\nPress the <SPACE BAR> to begin"],
    ["the same screen", title, title, ""],
    ["only the clock ticked", title, screenOf({ 1: "12:35:49 12/24/26 1835Z *** HOURLY PENDING ***", 23: " Press the <SPACE BAR> to begin" }), ""],
    ["one row changed", title, screenOf({ 1: "12:35:49 12/24/26 1835Z *** HOURLY PENDING ***", 22: " CURRENT AUDIBLE ALARM DISABLED", 23: " Press the <SPACE BAR> to begin" }), "CURRENT AUDIBLE ALARM DISABLED"],
    ["only a frame was drawn", [], screenOf({ 5: "╔═══╗", 6: "╚═══╝" }), ""],
    ["a row cleared", title, screenOf({ 1: "12:35:48 12/24/26 1835Z *** HOURLY PENDING ***" }), ""],
  ];
  for (const [what, before, after, expected] of cases) assert.equal(newText(before, after), expected, what);
});
