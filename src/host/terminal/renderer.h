// Drawing the video memory on an ANSI terminal, one character cell per screen cell.
//
// The renderer remembers what the terminal shows and writes only the cells that
// changed: cursor moves, colours (24-bit, or the nearest of 256 or 16 colours)
// and CP437 characters as their Unicode equivalents. In mode 9 a cell with a
// recorded character shows it; any other cell shows its 8x14 pixels as an upper
// half block "▀" in the colours of its upper and lower halves: the commonest
// attribute other than 0 when a half has any, so one-pixel lines stay visible.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/video_memory.h"

namespace host::terminal {

enum class ColourDepth { rgb24, indexed256, ansi16 };

// VESK_COLOURS (24bit, 256, 16) decides; else COLORTERM saying truecolor or 24bit gives 24-bit, anything else 256.
ColourDepth choose_colour_depth(const char* vesk_colours, const char* colorterm);

class Renderer {
 public:
  // `steady_cursor`: the terminal's cursor does not blink.
  explicit Renderer(ColourDepth depth, bool steady_cursor = false) : depth_(depth), steady_cursor_(steady_cursor) {}

  // The bytes that turn what the terminal shows into `vm` in this blink phase; empty when nothing changed.
  std::string update(const console::VideoMemory& vm, bool blink_on);
  // The terminal's contents are unknown (cleared, resized, re-entered): the next update draws everything.
  void invalidate();

 private:
  struct Shown {
    std::uint8_t code = 0;  // CP437
    std::uint32_t fg = 0, bg = 0;
    bool operator==(const Shown&) const = default;
  };
  using Grid = std::array<std::array<Shown, console::text_cols>, console::text_rows>;

  void compose(const console::VideoMemory& vm, bool blink_on, Grid& grid) const;
  std::string colours(std::uint32_t fg, std::uint32_t bg) const;

  ColourDepth depth_;
  bool steady_cursor_;
  Grid shown_{};
  bool valid_ = false;
  std::optional<std::uint32_t> pen_fg_, pen_bg_;  // the colours in force
  int at_row_ = 0, at_col_ = 0;                   // where the terminal's cursor is; 0 = unknown
  std::optional<bool> cursor_shown_;              // the terminal's cursor
  std::optional<bool> cursor_block_;              // its shape: a block, else an underline
  std::optional<bool> mouse_reporting_;           // SGR mouse reports switched on
};

}  // namespace host::terminal
