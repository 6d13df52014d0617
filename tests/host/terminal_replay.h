// Frames through the terminal renderer into a model of a terminal: after every frame the
// terminal must show exactly what a fresh renderer, drawing that frame cell by cell on a
// fresh terminal, shows (and that, in text mode, is checked against the video memory).
#pragma once

#include <string>

#include "console/cp437.h"
#include "console/video_memory.h"
#include "host/terminal/renderer.h"
#include "support/terminal_screen.h"

namespace terminal_replay {

using host::terminal::ColourDepth;
using host::terminal::Renderer;
using host::terminal::TerminalFeatures;
using testing_support::TerminalScreen;

struct Terminal {
  ColourDepth depth = ColourDepth::rgb24;
  TerminalFeatures features;
  int cols = 80, rows = 25;
  bool vt100 = false;  // only a VT100's sequences: its entry has none beyond (features say so)
};

class Replay {
 public:
  explicit Replay(const Terminal& t)
      : terminal_(t), renderer_(t.depth, false, t.features), screen_(t.rows, t.cols, t.features.erase_in_colour) {
    renderer_.set_size(t.cols, t.rows);
    if (t.vt100) screen_.only_vt100();
  }

  // Draws the frame; returns what the terminal shows wrongly ("" when it is right).
  inline std::string show(const console::VideoMemory& vm, bool blink_on = true) {
    const std::string out = renderer_.update(vm, blink_on);
    bytes += out.size();
    screen_.feed(out);
    Renderer fresh(terminal_.depth);
    TerminalScreen reference(console::text_rows, console::text_cols, false);
    reference.feed(fresh.update(vm, blink_on));
    if (!screen_.not_understood().empty()) return "the terminal does not know " + screen_.not_understood().front();
    if (std::string wrong = reference_wrong(vm, reference, blink_on); !wrong.empty()) return wrong;
    const int top = renderer_.view_top() - 1;
    const int shown_rows = std::min(terminal_.rows, console::text_rows);
    for (int r = 0; r < screen_.rows(); ++r) {
      for (int c = 0; c < screen_.cols(); ++c) {
        if (r >= shown_rows || c >= console::text_cols) {
          // Outside the screen the terminal stays as it was: blank in its default colours.
          if (screen_.at(r, c) != " " || screen_.bg(r, c) != TerminalScreen::default_colour)
            return "outside the screen at " + std::to_string(r + 1) + "," + std::to_string(c + 1);
          continue;
        }
        if (!screen_.same_look(r, c, reference, r + top)) {
          return "cell " + std::to_string(r + top + 1) + "," + std::to_string(c + 1) + " shows \"" + screen_.at(r, c) +
                 "\" on " + std::to_string(screen_.bg(r, c)) + " instead of \"" + reference.at(r + top, c) + "\" on " +
                 std::to_string(reference.bg(r + top, c));
        }
      }
    }
    const int cursor_row = reference.cursor_row() - top;
    const bool cursor = reference.cursor_shown() && cursor_row >= 0 && cursor_row < shown_rows;
    // A VT100 cannot hide its cursor.
    if (screen_.cursor_shown() != (cursor || terminal_.vt100))
      return "cursor shown: " + std::to_string(screen_.cursor_shown());
    if (cursor && (screen_.cursor_row() != cursor_row || screen_.cursor_col() != reference.cursor_col()))
      return "cursor at " + std::to_string(screen_.cursor_row() + 1) + "," + std::to_string(screen_.cursor_col() + 1);
    return "";
  }

  std::size_t bytes = 0;
  const Renderer& renderer() const { return renderer_; }
  int rows() const { return terminal_.rows; }

 private:
  // In text mode and 24-bit colour the reference itself is checked against the cells.
  std::string reference_wrong(const console::VideoMemory& vm, const TerminalScreen& reference, bool blink_on) const {
    if (vm.mode != console::ScreenMode::text || terminal_.depth != ColourDepth::rgb24 || vm.mouse.shown) return "";
    for (int r = 0; r < console::text_rows; ++r) {
      for (int c = 0; c < console::text_cols; ++c) {
        const console::Cell& cell = vm.cells[r][c];
        const std::uint32_t fg = console::ega_rgb(vm.palette[cell.fg & 15] & 63);
        const std::uint32_t bg = console::ega_rgb(vm.palette[cell.bg & 15] & 63);
        const bool ink = cell.code != ' ' && cell.code != 0 && fg != bg && (blink_on || !cell.blink);
        const std::string want = ink ? console::cp437_to_utf8(cell.code) : " ";
        if (reference.at(r, c) != want || reference.bg(r, c) != bg || (ink && reference.fg(r, c) != fg))
          return "the fresh renderer shows cell " + std::to_string(r + 1) + "," + std::to_string(c + 1) + " wrongly";
      }
    }
    return "";
  }

  Terminal terminal_;
  Renderer renderer_;
  TerminalScreen screen_;
};

}  // namespace terminal_replay
