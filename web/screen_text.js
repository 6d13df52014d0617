// What a screen reader is given of the 80x25 text screen: the text that is new
// since it last spoke, without the drawing characters (frames, blocks) and without
// the running clock, so a ticking clock alone says nothing. Text is compared as
// text, not by its row: a line that scrolled up, or a list with a box drawn over
// part of it, is not read again.

// "HH:MM:SS MM/DD/YY HHMMZ" at the start of a row: the clock line.
const CLOCK = /^\d\d:\d\d:\d\d \d\d\/\d\d\/\d\d \d{4}Z/;
// Box drawing, blocks and geometric shapes (U+2500-U+25FF): pictures, not words.
const DRAWING = /[\u2500-\u25ff]/g;

// A row as it is read aloud: words only, blanks collapsed.
export function spokenRow(row) {
  return row.replace(CLOCK, "").replace(DRAWING, " ").replace(/\s+/g, " ").trim();
}

// What parts the pieces of text of a row: drawing characters, or a wide gap (two blanks or more).
const PIECE_BREAK = new RegExp(`${DRAWING.source}|\\s{2,}`);

// The pieces of text of a row, each as it is read aloud.
function pieces(row) {
  return row.replace(CLOCK, "").split(PIECE_BREAK).map(spokenRow).filter(Boolean);
}

// The text of `rows` that is not on `before` (an empty array for a first screen),
// top to bottom, one line per row with new text; a piece that is there as often
// before is not new.
export function newText(before, rows) {
  const seen = new Map();
  for (const piece of before.flatMap(pieces)) seen.set(piece, (seen.get(piece) || 0) + 1);
  const lines = [];
  for (const row of rows) {
    const fresh = pieces(row).filter((piece) => {
      const count = seen.get(piece) || 0;
      if (count) seen.set(piece, count - 1);
      return !count;
    });
    if (fresh.length) lines.push(fresh.join(" "));
  }
  return lines.join("\n");
}
