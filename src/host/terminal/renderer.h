// Drawing the video memory on an ANSI terminal, one character cell per screen cell.
//
// The renderer turns the screen into the look of each terminal cell (CP437 characters as
// their Unicode equivalents, colours in 24-bit, or the nearest of 256, 16 or 8 colours, or
// bold, underline and reverse video where the terminal has none), and
// writes only what differs from what the terminal shows, as cheaply as it can: rows that
// moved (a scrolled window) are moved with line delete/insert, runs of blanks erased where
// the terminal fills erasures with the background, runs of one character repeated where it
// can, and a screen that is mostly new is cleared first when that is shorter (the painter
// tries each on a copy and keeps the shortest). In mode 9 a cell with a recorded character
// shows it; any other cell shows its 8x14 pixels as a half block in the colours of its
// upper and lower halves: the commonest attribute other than 0 when a half has any, so
// one-pixel lines stay visible.
//
// A terminal of 24 rows shows screen rows 1-24 while row 25 is empty and the cursor is not
// on it, else rows 2-25 (while row 1 is empty too, or the cursor is on row 25). The view
// changes by scrolling the terminal a line, as the rows moved.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/video_memory.h"
#include "host/terminal/renderer_painter.h"
#include "host/terminal/terminal_info.h"

namespace host::terminal {

// VESK_COLOURS (24bit, 256, 16) decides; else the terminal's `entry`: fewer than 8 colours none, direct colour
// or COLORTERM saying truecolor or 24bit 24-bit, else the most of 256, 16 and 8 that it has.
ColourDepth choose_colour_depth(const char* vesk_colours, const char* colorterm, const TerminalEntry& entry);

// The colour value a depth writes for 0xRRGGBB: the colour itself in 24-bit, else the index of the nearest of
// the 256 or 16 colours.
std::uint32_t terminal_colour(ColourDepth depth, std::uint32_t rgb);

// What the terminal can do, from the environment (TERM, and TMUX, STY, XTERM_VERSION, VTE_VERSION that tmux,
// GNU screen, a real xterm and VTE terminals set). Unknown terminals get neither feature.
TerminalFeatures terminal_features(const std::function<const char*(const char*)>& environment);

// `features` with the sequences beyond a VT100's that `entry` has.
TerminalFeatures with_entry(TerminalFeatures features, const TerminalEntry& entry);

// GNU screen runs the program: the terminal told no name (tmux, xterm and most others answer XTVERSION, screen
// only the device attributes), and STY (set in screen's windows) or a screen TERM says screen is around. Neither
// says it alone: tmux is often run with TERM screen, and a tmux inside screen, or screen inside tmux, has
// both STY and TMUX.
bool gnu_screen(bool named, const std::function<const char*(const char*)>& environment);

class Renderer {
 public:
  // `steady_cursor`: the terminal's cursor does not blink. `glyphs`: how characters are written (kept by the
  // caller); without the half blocks of UTF-8 a picture cell shows the colour of its half with ink.
  explicit Renderer(ColourDepth depth, bool steady_cursor = false, TerminalFeatures features = {},
                    const Glyphs* glyphs = &utf8_glyphs());

  // The bytes that turn what the terminal shows into `vm` in this blink phase; empty when nothing changed.
  std::string update(const console::VideoMemory& vm, bool blink_on);
  // The terminal's contents are unknown (cleared, resized, re-entered): the next update draws everything.
  void invalidate();
  // The terminal's size, at start and after every resize (at least 80x24 when drawn on). With 24 rows the
  // terminal shows screen rows 1-24 or 2-25 (see view_top). Until it is told, the renderer keeps every
  // erasure inside the screen's 80x25 cells as if the terminal were larger. Invalidates.
  void set_size(int cols, int rows);
  // Entry `index` (0-15) of the terminal's palette is `rgb`, as the terminal told.
  void learn_colour(int index, std::uint32_t rgb);
  // Whether the cursor's shape (block or underline) is set; where it is not, the terminal's own stays.
  void shape_cursor(bool on) {
    shape_cursor_ = on;
    cursor_block_.reset();
  }
  // Draws in `depth` with `features` from now on (the terminal turned out to be another than it seemed).
  void reconfigure(ColourDepth depth, TerminalFeatures features);
  // The screen row shown on the terminal's first row: 1, or 2 while a 24-row terminal shows rows 2-25.
  int view_top() const { return top_ + 1; }

 private:
  using ScreenRows = std::bitset<console::text_rows>;
  // What a cell's look depends on besides the cell itself.
  struct Surroundings {
    console::ScreenMode mode = console::ScreenMode::text;
    std::array<std::uint8_t, 16> palette{};
    int pointer_row = -1, pointer_col = 0;  // the mouse pointer's cell; row -1 when hidden
    bool blink_on = false;
    bool operator==(const Surroundings&) const = default;
  };
  // Brings `screen_` up to `vm` in this blink phase, composing only the rows whose look may have changed;
  // returns those rows.
  ScreenRows compose(const console::VideoMemory& vm, bool blink_on);
  void compose_row(const console::VideoMemory& vm, int row, const std::array<std::uint32_t, 16>& colour);
  int choose_top(int cursor_row) const;
  // Draws `want` (the rows from the view's top on); `changed`: the rows that differ from what is shown.
  void paint(const LookRow* want, const ScreenRows& changed);

  ColourDepth depth_;
  bool steady_cursor_;
  bool shape_cursor_ = true;
  TerminalFeatures features_;
  const Glyphs* glyphs_;
  Palette palette_;
  int cols_ = 0, term_rows_ = 0;   // the terminal's size; 0 = unknown
  int rows_ = console::text_rows;  // terminal rows drawn on: 24 or 25
  int top_ = 0;                    // the screen row (0-based) on the terminal's first row
  Painter painter_;
  bool painter_in_step_ = false;  // the painter shows `screen_` from `top_` on, but for rows composed since
  // The look of every screen cell as last composed, what it was composed from, and the rows that hold
  // something (a cell unlike an empty one on attribute 0, in either blink phase; known for the first and last).
  LookGrid screen_{};
  std::optional<Surroundings> composed_around_;
  console::Cell composed_cells_[console::text_rows][console::text_cols]{};
  std::array<bool, console::text_rows> in_use_{};
  std::optional<bool> cursor_shown_;     // the terminal's cursor
  std::optional<bool> cursor_block_;     // its shape: a block, else an underline
  std::optional<bool> mouse_reporting_;  // SGR mouse reports switched on
};

}  // namespace host::terminal
