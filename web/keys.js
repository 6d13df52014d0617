// Keyboard events of the page in the DOS form the console takes: a character,
// or 0 with a scan code for the extended keys; the numeric keypad as keypad events.

export const KIND = { key: 0, keypad: 1, mouse: 2, quit: 3 };

const SCAN = {
  ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77,
  Home: 71, End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
};
const CONTROL = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };

// F1-F10 are scan codes 59-68, F11 and F12 are 133 and 134.
export function functionKeyScan(n) {
  return n <= 10 ? 58 + n : 133 + n - 11;
}

// The function keys the programs trap (main menu, closing screen, quick exit,
// audible alarm); the others stay the browser's (F5 reloads, F12 the developer tools).
const TRAPPED_FUNCTION_KEYS = new Set([2, 7, 10, 11]);

// The letter or digit of a key's position (KeyA-KeyZ, Digit0-9), as on a US keyboard.
function positionCharacter(code, shift) {
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return shift ? letter[1] : letter[1].toLowerCase();
  const digit = /^Digit([0-9])$/.exec(code);
  return digit ? digit[1] : null;
}

// A keyboard event in DOS form, or null when the tutorial has no use for it.
export function dosEvent(e) {
  // AltGr arrives as Ctrl+Alt on some systems; its characters are the layout's own.
  const altGraph = typeof e.getModifierState === "function" && e.getModifierState("AltGraph");
  if ((e.ctrlKey || e.metaKey || e.altKey) && !altGraph) return null;
  // An input method's composing sends nothing (nor does a dead key: "Dead" matches no rule below).
  if (e.isComposing) return null;
  const code = e.code || "";
  const digit = /^Numpad([0-9])$/.exec(code);
  if (digit) return { kind: KIND.keypad, code: digit[1].charCodeAt(0) };
  if (code === "NumpadDecimal") return { kind: KIND.keypad, code: 46 };
  if (code === "NumpadEnter") return { kind: KIND.key, code: 13 };
  const fn = /^F([0-9]{1,2})$/.exec(e.key);
  if (fn) return TRAPPED_FUNCTION_KEYS.has(+fn[1]) ? { kind: KIND.key, code: 0, scan: functionKeyScan(+fn[1]) } : null;
  if (e.key === "Tab" && e.shiftKey) return { kind: KIND.key, code: 0, scan: 15 };
  if (e.key in CONTROL) return { kind: KIND.key, code: CONTROL[e.key] };
  if (e.key in SCAN) return { kind: KIND.key, code: 0, scan: SCAN[e.key] };
  // A letter as the layout names it (AZERTY, QWERTZ, Dvorak alike), its case from
  // Shift alone: the machine's own Caps Lock is ignored, the console applies the tutorial's.
  if (/^[a-z]$/i.test(e.key)) return { kind: KIND.key, code: (e.shiftKey ? e.key.toUpperCase() : e.key.toLowerCase()).charCodeAt(0) };
  if (e.key.length === 1 && e.key.charCodeAt(0) >= 32 && e.key.charCodeAt(0) < 127) {
    return { kind: KIND.key, code: e.key.charCodeAt(0) };
  }
  // A layout of another script (Cyrillic, Greek, ...): the key's position gives the
  // letter, as in the window. A Latin letter outside ASCII (é on AZERTY's digit row) is
  // that layout's own character, which the tutorial does not take.
  if ([...e.key].length === 1 && !/\p{Script=Latin}/u.test(e.key)) {
    const character = positionCharacter(code, e.shiftKey);
    if (character) return { kind: KIND.key, code: character.charCodeAt(0) };
  }
  return null;
}
