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

test("text is compared as text, not by its row", () => {
  const lines = ["The first line of the lesson.", "The second line of the lesson.", "The third line of the lesson."];
  const list = screenOf({ 5: " SENSOR 1   TEMPERATURE", 6: " SENSOR 2   HUMIDITY", 7: " SENSOR 3   WIND" });
  const cases = [
    ["the rows scrolled up by one", screenOf({ 3: lines[0], 4: lines[1] }), screenOf({ 3: lines[1], 4: lines[2] }), lines[2]],
    ["a title moved down", screenOf({ 2: "THE ONE-MINUTE SCREEN" }), screenOf({ 4: "THE ONE-MINUTE SCREEN", 6: "Its fields:" }), "Its fields:"],
    ["a box over part of a list", list, screenOf({ 5: " SENSOR 1   TEMPERATURE", 6: " SENSOR 2 ╔══════════════╗", 7: " SENSOR 3 ║ Offer: press Y ║" }), "Offer: press Y"],
    ["a line shown once more", screenOf({ 3: lines[0] }), screenOf({ 3: lines[0], 5: lines[0] }), lines[0]],
  ];
  for (const [what, before, after, expected] of cases) assert.equal(newText(before, after), expected, what);
});
