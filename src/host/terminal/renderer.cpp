#include "host/terminal/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/cp437.h"
#include "host/raster.h"

namespace host::terminal {

namespace {

using console::glyph_height;
using console::glyph_width;

constexpr std::uint8_t blank = ' ';
constexpr std::uint8_t upper_half_block = 0xDF;
constexpr const char* mouse_on = "\x1b[?1003h\x1b[?1006h";
constexpr const char* mouse_off = "\x1b[?1003l\x1b[?1006l";

int red(std::uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
int green(std::uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
int blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

int distance(std::uint32_t a, int r, int g, int b) {
  const int dr = red(a) - r, dg = green(a) - g, db = blue(a) - b;
  return dr * dr + dg * dg + db * db;
}

// The 16 ANSI colours as most terminals show them by default, in SGR order.
constexpr std::array<std::uint32_t, 16> ansi_rgb = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

int nearest_ansi(std::uint32_t rgb) {
  int best = 0;
  for (int i = 1; i < 16; ++i) {
    if (distance(ansi_rgb[i], red(rgb), green(rgb), blue(rgb)) <
        distance(ansi_rgb[best], red(rgb), green(rgb), blue(rgb))) {
      best = i;
    }
  }
  return best;
}

// Index 16-255 of the xterm colour cube or grey ramp (0-15 follow the terminal's theme).
int nearest_indexed(std::uint32_t rgb) {
  constexpr std::array<int, 6> levels = {0, 95, 135, 175, 215, 255};
  auto level = [&](int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      if (std::abs(levels[i] - value) < std::abs(levels[best] - value)) best = i;
    }
    return best;
  };
  const int r = level(red(rgb)), g = level(green(rgb)), b = level(blue(rgb));
  const std::uint32_t cube = static_cast<std::uint32_t>(levels[r] << 16 | levels[g] << 8 | levels[b]);
  const int grey_step = std::min(23, std::max(0, ((red(rgb) + green(rgb) + blue(rgb)) / 3 - 8 + 5) / 10));
  const int grey_value = 8 + 10 * grey_step;
  const std::uint32_t grey = static_cast<std::uint32_t>(grey_value * 0x010101);
  if (distance(grey, red(rgb), green(rgb), blue(rgb)) < distance(cube, red(rgb), green(rgb), blue(rgb))) {
    return 232 + grey_step;
  }
  return 16 + 36 * r + 6 * g + b;
}

const std::array<std::string, 256>& utf8_codes() {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int code = 0; code < 256; ++code)
      t[code] = console::cp437_to_utf8(static_cast<std::uint8_t>(code ? code : ' '));
    return t;
  }();
  return table;
}

// The colour of an 8x7 half cell: the attribute most of its non-zero pixels have, 0 when all are 0.
// Ink wins over the background, however thin.
std::uint8_t dominant(const console::VideoMemory& vm, int top, int left) {
  std::array<int, 16> count{};
  for (int y = top; y < top + glyph_height / 2; ++y) {
    for (int x = left; x < left + glyph_width; ++x) ++count[vm.pixels[y][x] & 15];
  }
  std::uint8_t best = 0;
  for (std::uint8_t i = 1; i < 16; ++i) {
    if (count[i] > 0 && (best == 0 || count[i] > count[best])) best = i;
  }
  return best;
}

void move_to(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

}  // namespace

ColourDepth choose_colour_depth(const char* vesk_colours, const char* colorterm) {
  if (vesk_colours != nullptr) {
    if (std::strcmp(vesk_colours, "24bit") == 0) return ColourDepth::rgb24;
    if (std::strcmp(vesk_colours, "256") == 0) return ColourDepth::indexed256;
    if (std::strcmp(vesk_colours, "16") == 0) return ColourDepth::ansi16;
  }
  if (colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    return ColourDepth::rgb24;
  }
  return ColourDepth::indexed256;
}

void Renderer::invalidate() {
  valid_ = false;
  pen_fg_.reset();
  pen_bg_.reset();
  at_row_ = at_col_ = 0;
  cursor_shown_.reset();
  cursor_block_.reset();
  mouse_reporting_.reset();
}

std::string Renderer::colours(std::uint32_t fg, std::uint32_t bg) const {
  switch (depth_) {
    case ColourDepth::rgb24:
      return "\x1b[38;2;" + std::to_string(red(fg)) + ";" + std::to_string(green(fg)) + ";" + std::to_string(blue(fg)) +
             ";48;2;" + std::to_string(red(bg)) + ";" + std::to_string(green(bg)) + ";" + std::to_string(blue(bg)) +
             "m";
    case ColourDepth::indexed256:
      return "\x1b[38;5;" + std::to_string(nearest_indexed(fg)) + ";48;5;" + std::to_string(nearest_indexed(bg)) + "m";
    case ColourDepth::ansi16: {
      const int f = nearest_ansi(fg), b = nearest_ansi(bg);
      return "\x1b[" + std::to_string(f < 8 ? 30 + f : 90 + f - 8) + ";" +
             std::to_string(b < 8 ? 40 + b : 100 + b - 8) + "m";
    }
  }
  return {};
}

void Renderer::compose(const console::VideoMemory& vm, bool blink_on, Grid& grid) const {
  std::array<std::uint32_t, 16> rgb{};
  for (int i = 0; i < 16; ++i) rgb[i] = console::ega_rgb(vm.palette[i] & 63);
  const bool graphics = vm.mode == console::ScreenMode::graphics;
  for (int row = 0; row < console::text_rows; ++row) {
    for (int col = 0; col < console::text_cols; ++col) {
      const console::Cell& cell = vm.cells[row][col];
      Shown& shown = grid[row][col];
      const bool drawn = graphics && (cell.code == blank || cell.code == 0);
      if (drawn) {
        shown.code = upper_half_block;
        shown.fg = rgb[dominant(vm, row * glyph_height, col * glyph_width)];
        shown.bg = rgb[dominant(vm, row * glyph_height + glyph_height / 2, col * glyph_width)];
      } else {
        shown.code = cell.code;
        shown.fg = rgb[cell.fg & 15];
        shown.bg = rgb[cell.bg & 15];
        if (cell.blink && !blink_on && !graphics) shown.fg = shown.bg;
      }
      if (vm.mouse.shown && row == std::min(vm.mouse.y / 8, console::text_rows - 1) &&
          col == std::min(vm.mouse.x / 8, console::text_cols - 1)) {
        std::swap(shown.fg, shown.bg);
      }
      // A cell that shows no ink needs only its background.
      if (shown.code == blank || shown.code == 0 || shown.fg == shown.bg) {
        shown.code = blank;
        shown.fg = shown.bg;
      }
    }
  }
}

std::string Renderer::update(const console::VideoMemory& vm, bool blink_on) {
  Grid wanted;
  compose(vm, blink_on, wanted);
  const auto& utf8 = utf8_codes();
  std::string out;
  const bool mouse = vm.mouse.shown != 0;
  if (mouse_reporting_ != mouse) {
    out += mouse ? mouse_on : mouse_off;
    mouse_reporting_ = mouse;
  }
  const bool cursor = vm.mode == console::ScreenMode::text && vm.cursor.visible && vm.cursor.row >= 1 &&
                      vm.cursor.row <= console::text_rows && vm.cursor.col >= 1 && vm.cursor.col <= console::text_cols;
  for (int row = 0; row < console::text_rows; ++row) {
    for (int col = 0; col < console::text_cols; ++col) {
      const Shown& cell = wanted[row][col];
      if (valid_ && shown_[row][col] == cell) continue;
      if (cursor_shown_ != false) {
        out += "\x1b[?25l";  // no cursor flickering over the cells being drawn
        cursor_shown_ = false;
      }
      if (at_row_ != row + 1 || at_col_ != col + 1) move_to(out, row + 1, col + 1);
      // A blank needs only the background, so it keeps whatever foreground is in force.
      const bool blank_cell = cell.code == blank;
      if (pen_bg_ != cell.bg || (!blank_cell && pen_fg_ != cell.fg)) {
        const std::uint32_t fg = blank_cell && pen_fg_ ? *pen_fg_ : cell.fg;
        out += colours(fg, cell.bg);
        pen_fg_ = fg;
        pen_bg_ = cell.bg;
      }
      out += utf8[cell.code];
      at_row_ = row + 1;
      at_col_ = col + 2 <= console::text_cols ? col + 2 : 0;
      shown_[row][col] = cell;
    }
  }
  valid_ = true;
  if (cursor) {
    if (at_row_ != vm.cursor.row || at_col_ != vm.cursor.col) {
      move_to(out, vm.cursor.row, vm.cursor.col);
      at_row_ = vm.cursor.row;
      at_col_ = vm.cursor.col;
    }
    // The terminal draws its own cursor: a block when the scan lines cover half the cell or more, else an
    // underline; blinking unless told to stay steady.
    const CursorLines lines = cursor_lines(vm.cursor);
    const bool block = lines.last - lines.first + 1 >= console::glyph_height / 2;
    if (cursor_block_ != block) {
      out += block ? (steady_cursor_ ? "\x1b[2 q" : "\x1b[1 q") : (steady_cursor_ ? "\x1b[4 q" : "\x1b[3 q");
      cursor_block_ = block;
    }
    if (cursor_shown_ != true) out += "\x1b[?25h";
    cursor_shown_ = true;
  } else if (cursor_shown_ != false) {
    out += "\x1b[?25l";
    cursor_shown_ = false;
  }
  return out;
}

}  // namespace host::terminal
