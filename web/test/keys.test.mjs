// The page's keyboard events in DOS form: a table of browser events and what the
// console must receive.
import assert from "node:assert/strict";
import { test } from "node:test";
import { KIND, KeyboardLayout, dosEvent } from "../keys.js";

const key = (code, scan) => (scan === undefined ? { kind: KIND.key, code } : { kind: KIND.key, code: 0, scan });
const keypad = (c) => ({ kind: KIND.keypad, code: c.charCodeAt(0) });
// A browser event whose getModifierState reports the lock and AltGr states given.
const held = (event, ...states) => ({ ...event, getModifierState: (name) => states.includes(name) });

test("browser keys become DOS keys", () => {
  const cases = [
    // [what, browser event, DOS event]
    ["a plain letter", { key: "m", code: "KeyM" }, key(109)],
    ["Shift and a letter", { key: "M", code: "KeyM", shiftKey: true }, key(77)],
    ["a letter under the machine's own Caps Lock", held({ key: "M", code: "KeyM" }, "CapsLock"), key(109)],
    ["Shift and a letter under the machine's Caps Lock", held({ key: "m", code: "KeyM", shiftKey: true }, "CapsLock"), key(77)],
    ["AZERTY: the key left of Z gives a", { key: "a", code: "KeyQ" }, key(97)],
    ["AZERTY: Shift there gives A", { key: "A", code: "KeyQ", shiftKey: true }, key(65)],
    ["AZERTY: the M beside L", { key: "m", code: "Semicolon" }, key(109)],
    ["AZERTY: the digit row gives its symbol without Shift", { key: "é", code: "Digit2" }, null],
    ["AZERTY: the digit row gives the digit with Shift", { key: "2", code: "Digit2", shiftKey: true }, key(50)],
    ["QWERTZ: Y and Z swap places", { key: "z", code: "KeyY" }, key(122)],
    ["QWERTZ: AltGr and Q give @", held({ key: "@", code: "KeyQ", ctrlKey: true, altKey: true }, "AltGraph"), key(64)],
    ["Dvorak: the key of QWERTY's C gives j", { key: "j", code: "KeyC" }, key(106)],
    ["a top-row digit", { key: "2", code: "Digit2" }, key(50)],
    ["the blank", { key: " ", code: "Space" }, key(32)],
    ["punctuation", { key: "/", code: "Slash" }, key(47)],
    ["Enter", { key: "Enter", code: "Enter" }, key(13)],
    ["the keypad's Enter", { key: "Enter", code: "NumpadEnter" }, key(13)],
    ["Backspace", { key: "Backspace", code: "Backspace" }, key(8)],
    ["Esc", { key: "Escape", code: "Escape" }, key(27)],
    ["Tab", { key: "Tab", code: "Tab" }, key(9)],
    ["Shift+Tab", { key: "Tab", code: "Tab", shiftKey: true }, key(0, 15)],
    ["up", { key: "ArrowUp", code: "ArrowUp" }, key(0, 72)],
    ["left", { key: "ArrowLeft", code: "ArrowLeft" }, key(0, 75)],
    ["right", { key: "ArrowRight", code: "ArrowRight" }, key(0, 77)],
    ["down", { key: "ArrowDown", code: "ArrowDown" }, key(0, 80)],
    ["Cyrillic: the key of QWERTY's Q gives q", { key: "й", code: "KeyQ" }, key(113)],
    ["Cyrillic: Shift there gives Q", { key: "Й", code: "KeyQ", shiftKey: true }, key(81)],
    ["Greek: the key of QWERTY's M gives m", { key: "μ", code: "KeyM" }, key(109)],
    ["Cyrillic: a letter on a key that is no letter's in QWERTY", { key: "ж", code: "Semicolon" }, null],
    ["Cyrillic: the digit row's digits as typed", { key: "2", code: "Digit2" }, key(50)],
    ["a digit-row key giving a letter of another script", { key: "ё", code: "Digit1" }, key(49)],
    ["a dead key", { key: "Dead", code: "BracketLeft" }, null],
    ["an input method composing", { key: "Process", code: "KeyQ", isComposing: true }, null],
    ["a character typed while composing", { key: "й", code: "KeyQ", isComposing: true }, null],
    ["F2", { key: "F2", code: "F2" }, key(0, 60)],
    ["F7", { key: "F7", code: "F7" }, key(0, 65)],
    ["F10", { key: "F10", code: "F10" }, key(0, 68)],
    ["F11", { key: "F11", code: "F11" }, key(0, 133)],
    ["keypad 7 with the machine's Num Lock on", { key: "7", code: "Numpad7" }, keypad("7")],
    ["keypad 1 with the machine's Num Lock off", { key: "End", code: "Numpad1" }, keypad("1")],
    ["keypad 0", { key: "Insert", code: "Numpad0" }, keypad("0")],
    ["keypad point", { key: ".", code: "NumpadDecimal" }, keypad(".")],
    ["Ctrl and a letter stays the browser's", { key: "r", code: "KeyR", ctrlKey: true }, null],
    ["Alt and a letter stays the browser's", { key: "d", code: "KeyD", altKey: true }, null],
    ["a lone Shift", { key: "Shift", code: "ShiftLeft", shiftKey: true }, null],
    ["a character outside ASCII", { key: "é", code: "Quote" }, null],
    // The function keys the programs do not trap stay the browser's.
    ...["F1", "F3", "F4", "F5", "F6", "F8", "F9", "F12", "F13"].map((f) => [f, { key: f, code: f }, null]),
  ];
  for (const [what, event, expected] of cases) assert.deepEqual(dosEvent(event), expected, what);
});

// Real key and code pairs of each layout, typed in order on one keyboard: the layout is
// learnt from the letters typed, or told by the browser's layout map where it has one.
const shifted = (key, code) => ({ key, code, shiftKey: true });
const LAYOUT_KEYS = {
  // [the keys typed, the characters the console gets ("" for nothing)]
  Greek: [[{ key: "ε", code: "KeyE" }, { key: ";", code: "KeyQ" }, { key: "ς", code: "KeyW" }, { key: "μ", code: "KeyM" }, shifted(":", "KeyQ"), shifted("Μ", "KeyM"), { key: "2", code: "Digit2" }], "eqwmQM2"],
  Hebrew: [[{ key: "ק", code: "KeyE" }, { key: "/", code: "KeyQ" }, { key: "'", code: "KeyW" }, { key: "צ", code: "KeyM" }, shifted("Q", "KeyQ"), shifted("W", "KeyW"), { key: ".", code: "Slash" }], "eqwmQW."],
  Arabic: [[{ key: "ض", code: "KeyQ" }, { key: "لا", code: "KeyB" }, { key: "ة", code: "KeyM" }, shifted("\u064e", "KeyQ"), shifted("لإ", "KeyT"), { key: "ظ", code: "Slash" }], "qbmQT"],
  Russian: [[{ key: "й", code: "KeyQ" }, shifted("Й", "KeyQ"), shifted("№", "Digit3"), shifted('"', "Digit2"), { key: "3", code: "Digit3" }, { key: "ю", code: "Period" }], 'qQ#"3'],
  AZERTY: [[{ key: "a", code: "KeyQ" }, { key: ",", code: "KeyM" }, { key: "m", code: "Semicolon" }, shifted("?", "KeyM"), shifted("3", "Digit3"), { key: "\"", code: "Digit3" }], "a,m?3\""],
  QWERTZ: [[{ key: "z", code: "KeyY" }, { key: "y", code: "KeyZ" }, shifted("§", "Digit3"), shifted("Z", "KeyY"), { key: "ß", code: "Minus" }], "zyZ"],
  Dvorak: [[{ key: "'", code: "KeyQ" }, { key: ",", code: "KeyW" }, { key: "j", code: "KeyC" }, shifted('"', "KeyQ"), { key: "s", code: "Semicolon" }], "',j\"s"],
  "full-width (an input method's direct input)": [[{ key: "ａ", code: "KeyA" }, shifted("Ｑ", "KeyQ"), { key: "１", code: "Digit1" }], "aQ1"],
};
const typed = (events, layout) =>
  events.map((e) => dosEvent(e, layout)).filter(Boolean).map((e) => String.fromCharCode(e.code)).join("");

test("each layout's real keys, the layout learnt from its letters", () => {
  for (const [name, [events, expected]] of Object.entries(LAYOUT_KEYS)) assert.equal(typed(events, new KeyboardLayout()), expected, name);
});

test("the browser's layout map tells the layout before any letter is typed", async () => {
  const map = (letters) => ({ getLayoutMap: async () => new Map([...letters].map((key, i) => [`Key${String.fromCharCode(65 + i)}`, key])) });
  const cases = [
    // [layout, its unshifted letter keys A-Z, the first keys typed, what the console gets]
    ["Greek", "αβψδεφγηιξκλμνοπ;ρστθωςχυζ", [{ key: ";", code: "KeyQ" }, { key: "ς", code: "KeyW" }], "qw"],
    ["Hebrew", "שנבגקכעיןחלךצמםפ/רדאוה'סטז", [{ key: "/", code: "KeyQ" }, { key: "'", code: "KeyW" }], "qw"],
    ["AZERTY", "qbcdefghijkl,noparstuvzxyw", [{ key: ",", code: "KeyM" }], ","],
    ["Dvorak", "axje.uidchtnmbrl'poygk,qf;", [{ key: "'", code: "KeyQ" }], "'"],
  ];
  for (const [name, letters, events, expected] of cases) {
    const layout = new KeyboardLayout();
    await layout.ask(map(letters));
    assert.equal(typed(events, layout), expected, name);
  }
  const none = new KeyboardLayout();
  await none.ask(undefined);
  await none.ask({ getLayoutMap: async () => Promise.reject(new Error("not allowed in a frame")) });
  assert.equal(typed([{ key: ";", code: "KeyQ" }], none), ";", "no map: Latin until a letter says otherwise");
});
