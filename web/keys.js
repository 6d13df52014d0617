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

// The character of a key's position (KeyA-KeyZ, Digit0-9), as on a US keyboard.
function positionCharacter(code, shift) {
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) return shift ? letter[1] : letter[1].toLowerCase();
  const digit = /^Digit([0-9])$/.exec(code);
  return digit ? (shift ? ")!@#$%^&*("[digit[1]] : digit[1]) : null;
}

const LETTER_KEY = /^Key[A-Z]$/;
const isLetter = (character) => [...character].length === 1 && /\p{L}/u.test(character);

// Whether the letter keys of the keyboard give Latin letters (AZERTY, QWERTZ, Dvorak)
// or those of another script (Greek, Hebrew, Arabic, Cyrillic), whose layouts put
// punctuation on some letter keys too. Told by the browser's layout map where it has
// one, learnt from each letter key pressed without Shift (Hebrew gives Latin capitals
// with Shift); Latin until then.
export class KeyboardLayout {
  constructor() {
    this.latin = true;
  }

  // navigator.keyboard, where the browser has it: the letters its layout map gives the letter keys.
  async ask(keyboard) {
    if (!keyboard || typeof keyboard.getLayoutMap !== "function") return;
    try {
      const letters = [...(await keyboard.getLayoutMap())].filter(([code, key]) => LETTER_KEY.test(code) && isLetter(key));
      const latin = letters.filter(([, key]) => /\p{Script=Latin}/u.test(key)).length;
      if (letters.length) this.latin = latin * 2 >= letters.length;
    } catch {
      // no layout map here (a frame, a browser that refuses)
    }
  }

  learn(e) {
    if (!e.shiftKey && LETTER_KEY.test(e.code || "") && isLetter(e.key || "")) this.latin = /\p{Script=Latin}/u.test(e.key);
  }
}

// A keyboard event in DOS form, or null when the tutorial has no use for it;
// `layout` a KeyboardLayout, which the event teaches.
export function dosEvent(e, layout = new KeyboardLayout()) {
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
  layout.learn(e);
  // A letter key of a layout of another script gives the letter of its place, also
  // where that layout puts punctuation on it (Greek ";" on Q, Hebrew "/" on Q).
  if (!layout.latin && LETTER_KEY.test(code) && e.key !== "Dead") {
    return { kind: KIND.key, code: positionCharacter(code, e.shiftKey).charCodeAt(0) };
  }
  // A full-width letter or digit (an East Asian input method's) as its ASCII one.
  const compatible = e.key.normalize("NFKC");
  const key = [...compatible].length === 1 ? compatible : e.key;
  // A letter as the layout names it (AZERTY, QWERTZ, Dvorak alike), its case from
  // Shift alone: the machine's own Caps Lock is ignored, the console applies the tutorial's.
  if (/^[a-z]$/i.test(key)) return { kind: KIND.key, code: (e.shiftKey ? key.toUpperCase() : key.toLowerCase()).charCodeAt(0) };
  if (key.length === 1 && key.charCodeAt(0) >= 32 && key.charCodeAt(0) < 127) {
    return { kind: KIND.key, code: key.charCodeAt(0) };
  }
  // A letter of another script (Cyrillic, Greek, ...), or any character of such a layout
  // (Russian's "№" on Shift+3): the key's position gives the character, as in the window.
  // A Latin letter outside ASCII (é on AZERTY's digit row) is that layout's own character,
  // which the tutorial does not take.
  const otherScript = isLetter(e.key) && !/\p{Script=Latin}/u.test(e.key);
  if (otherScript || (!layout.latin && [...e.key].length === 1)) {
    const character = positionCharacter(code, e.shiftKey);
    if (character) return { kind: KIND.key, code: character.charCodeAt(0) };
  }
  return null;
}
