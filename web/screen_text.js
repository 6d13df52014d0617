// What a screen reader is given of the 80x25 text screen: the rows whose text
// changed since it last spoke, without the drawing characters (frames, blocks)
// and without the running clock, so a ticking clock alone says nothing.

// "HH:MM:SS MM/DD/YY HHMMZ" at the start of a row: the clock line.
const CLOCK = /^\d\d:\d\d:\d\d \d\d\/\d\d\/\d\d \d{4}Z/;
// Box drawing, blocks and geometric shapes (U+2500-U+25FF): pictures, not words.
const DRAWING = /[\u2500-\u25ff]/g;

// A row as it is read aloud: words only, blanks collapsed.
export function spokenRow(row) {
  return row.replace(CLOCK, "").replace(DRAWING, " ").replace(/\s+/g, " ").trim();
}

// The text of `rows` that is new against `before` (an empty array for a first
// screen), one line per changed row that has words, top to bottom.
export function newText(before, rows) {
  const lines = [];
  rows.forEach((row, i) => {
    const spoken = spokenRow(row);
    if (spoken && spoken !== spokenRow(before[i] || "")) lines.push(spoken);
  });
  return lines.join("\n");
}
