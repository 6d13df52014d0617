// The terminal as the renderer last left it, and the cheapest bytes that change it.
//
// A Painter knows every cell the terminal shows (in the terminal's own colour values),
// the colours in force and where the cursor is. It writes a row's changed cells choosing
// per run between writing them, erasing them (ECH, EL: they fill with the background in
// force where the terminal does back-colour erase) and repeating one character (REP),
// moves the cursor by whichever of CUP, CHA, VPA, relative moves, CR/LF/BS or rewriting
// the cells under it is shortest, moves rows with line delete/insert (DL, IL) and cells
// sideways with character delete/insert (DCH, ICH).
// Painters are plain values: the renderer tries alternatives on copies and keeps the
// one with the shortest output.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/video_memory.h"
#include "host/terminal/glyphs.h"

namespace host::terminal {

// How the terminal shows colours: 24-bit, the 256 indexed or the 16 or 8 ANSI colours (of 8, the bright
// foregrounds in bold), or none at all: there each cell's colours become bold, underline and reverse video.
enum class ColourDepth { rgb24, indexed256, ansi16, ansi8, monochrome };

// What the terminal does beyond a VT100's cursor moves and erasures.
struct TerminalFeatures {
  bool erase_in_colour = false;  // erasures fill with the background in force (back-colour erase)
  bool repeat = false;           // CSI n b repeats the last printed ASCII character
  bool repeat_unicode = false;   // and any other character too (tmux repeats only ASCII)
  bool tells_palette = false;    // asked (OSC 4), it tells its own 16 colours (a multiplexer may not know them)
  bool mouse = true;             // mouse reports (GNU screen holds a lone Esc back while they are on)
  // Sequences its entry has (all but the oldest terminals' do): CHA, VPA, ICH, DCH, IL and DL, ECH, and hiding
  // the cursor.
  bool column_address = true, row_address = true, insert_chars = true, delete_chars = true, line_moves = true;
  bool erase_chars = true, hides_cursor = true;
};

// The levels a channel has in the 6x6x6 cube of the 256 colours (entries 16-231; 232-255 are 24 greys).
inline constexpr std::array<int, 6> cube_levels = {0, 95, 135, 175, 215, 255};
// The colour (0xRRGGBB) of entry 16-255 of the 256.
std::uint32_t indexed_rgb(std::uint32_t index);

// The terminal's 16 colours (0xRRGGBB) where it told them: a colour it has there is written as the short
// ANSI code of that entry, exactly as the longer 24-bit or 256-colour one would show it.
using Palette = std::array<std::optional<std::uint32_t>, 16>;

// "rgb:r/g/b" with 1-4 hex digits a channel, as a terminal tells a colour; only one that 8 bits a channel
// give exactly.
std::optional<std::uint32_t> palette_rgb(std::string_view spec);

// What one cell shows: a CP437 character in terminal colours (0xRRGGBB in 24-bit, else a colour
// index). Blanks carry only their background (fg == bg). A picture cell is a half block in the
// colours of its upper (fg) and lower (bg) halves, drawn as "▀" or as "▄" in the swapped colours.
// Code 0 is a cell whose contents are unknown, never a wanted one.
struct Look {
  std::uint8_t code = 0;
  std::uint32_t fg = 0, bg = 0;
  bool picture = false;
  bool operator==(const Look&) const = default;
  bool blank() const { return code == ' '; }
};
inline constexpr std::uint8_t upper_half_block = 0xDF;
inline constexpr std::uint8_t lower_half_block = 0xDC;

using LookRow = std::array<Look, console::text_cols>;
using LookGrid = std::array<LookRow, console::text_rows>;

class Painter {
 public:
  // `rows`: the rows drawn (24 or 25); `cols` x `term_rows`: the terminal's size (0 when unknown),
  // which decides what erasures and line moves that reach the terminal's edges may touch.
  Painter(ColourDepth depth, TerminalFeatures features, int rows, int cols, int term_rows, const Palette& palette = {},
          const Glyphs* glyphs = &utf8_glyphs());

  const LookGrid& shown() const { return shown_; }
  // The bytes written since the last take, which leave the terminal's line drawing off.
  std::string take();
  std::size_t written() const { return out_.size(); }

  // Writes the cells of terminal row `row` (0-based) that differ from `want`.
  void draw_row(int row, const LookRow& want);
  // Rows top..bottom (0-based, inclusive) move by `shift` rows: up when positive, down when negative;
  // the rows that come in are blank, in `fill` where erasures take the background.
  void move_rows(int top, int bottom, int shift, std::uint32_t fill);
  // The whole screen blank in `bg`; false where the terminal cannot (then nothing is written).
  bool clear(std::uint32_t bg);
  // Puts the cursor at (row, col), 1-based terminal position.
  void move_to(int row, int col);
  // Entry `index` of the terminal's palette is `rgb`.
  void learn_colour(int index, std::uint32_t rgb) { palette_[static_cast<std::size_t>(index)] = rgb; }

 private:
  std::string sgr(std::optional<std::uint32_t> fg, std::optional<std::uint32_t> bg) const;
  std::string colour_part(std::uint32_t value, bool background) const;
  std::size_t pen_cost(std::uint32_t fg, std::uint32_t bg) const;
  void set_pen(std::uint32_t fg, std::uint32_t bg);
  void set_background(std::uint32_t bg);
  void use_line_drawing(bool on);
  // A blank written with the pen in force looks as every blank of its background does.
  bool blank_pen_fits() const;
  void set_blank_pen(std::uint32_t bg);
  void put(int row, int col, const Look& look);
  bool rewrite_over(int row, int from, int to, std::string& bytes) const;
  // The shortest bytes that move the cursor from (from_row, from_col) to (row, col); 0 = unknown.
  std::string move_bytes(int from_row, int from_col, int row, int col) const;
  void after_write(int row, int col);
  void slide_row(int row, const LookRow& want);
  // An erasure to the end of a line or of the screen stays inside the 80x25 screen.
  bool wide_erase_ok() const { return cols_ == console::text_cols; }

  ColourDepth depth_;
  TerminalFeatures features_;
  int rows_, cols_, term_rows_;
  Palette palette_;
  const Glyphs* glyphs_;
  bool line_drawing_ = false;  // the terminal's line drawing set is on
  LookGrid shown_{};
  std::string out_;
  std::optional<std::uint32_t> pen_fg_, pen_bg_;  // the colours in force
  int at_row_ = 0, at_col_ = 0;                   // the cursor, 1-based; 0 = unknown
};

}  // namespace host::terminal
