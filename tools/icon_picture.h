// The application icon: a small picture of the tutorial's screen (a blue
// double-line frame, "VESK" in the screen font, and the 3x3 menu keypad of the
// simulated terminal with one key highlighted), in EGA colours, 128x128 pixels.
// Drawn at build time, into the installed PNG and into the window's own icon.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/font.h"
#include "console/video_memory.h"

inline constexpr int icon_base = 128;

namespace icon_drawing {

constexpr int base = icon_base;

struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(base * base, console::ega_rgb(0));

  void fill(int x, int y, int w, int h, std::uint32_t rgb) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (i >= 0 && i < base && j >= 0 && j < base) pixels[j * base + i] = rgb;
  }

  // One glyph at (x, y), `scale` pixels per font pixel; only the set pixels are drawn.
  void glyph(std::uint8_t code, int x, int y, int scale, std::uint32_t rgb) {
    for (int row = 0; row < console::glyph_height; ++row)
      for (int col = 0; col < console::glyph_width; ++col)
        if (console::font_8x14[code][row] & (0x80U >> col)) fill(x + col * scale, y + row * scale, scale, scale, rgb);
  }

  void text(std::string_view s, int x, int y, int scale, std::uint32_t rgb) {
    for (unsigned char c : s) {
      glyph(c, x, y, scale, rgb);
      x += console::glyph_width * scale;
    }
  }
};

inline Canvas draw() {
  const std::uint32_t frame = console::ega_rgb(57), title = console::ega_rgb(62), label = console::ega_rgb(63),
                      key_bg = console::ega_rgb(1), lit_bg = console::ega_rgb(63), lit_fg = console::ega_rgb(0);
  Canvas c;
  // The frame: corners, then the double lines along the edges (glyphs overlap where 14 does not divide 128).
  const int right = base - console::glyph_width, bottom = base - console::glyph_height;
  for (int x = console::glyph_width; x < right; x += console::glyph_width) {
    c.glyph(0xCD, x, 0, 1, frame);
    c.glyph(0xCD, x, bottom, 1, frame);
  }
  for (int y = 0; y <= bottom; y += console::glyph_height / 2) {
    c.glyph(0xBA, 0, y, 1, frame);
    c.glyph(0xBA, right, y, 1, frame);
  }
  c.fill(0, 0, console::glyph_width, console::glyph_height, 0);
  c.fill(right, 0, console::glyph_width, console::glyph_height, 0);
  c.fill(0, bottom, console::glyph_width, console::glyph_height, 0);
  c.fill(right, bottom, console::glyph_width, console::glyph_height, 0);
  c.glyph(0xC9, 0, 0, 1, frame);
  c.glyph(0xBB, right, 0, 1, frame);
  c.glyph(0xC8, 0, bottom, 1, frame);
  c.glyph(0xBC, right, bottom, 1, frame);

  c.text("VESK", 32, 12, 2, title);

  // The keypad: 7 8 9 / 4 5 6 / 1 2 3, key 8 (GENOB) highlighted as the lessons do.
  const char* keys = "789456123";
  for (int k = 0; k < 9; ++k) {
    const int x = 22 + (k % 3) * 30, y = 50 + (k / 3) * 22;
    const bool lit = keys[k] == '8';
    c.fill(x, y, 24, 18, lit ? lit_bg : key_bg);
    c.glyph(static_cast<std::uint8_t>(keys[k]), x + 8, y + 2, 1, lit ? lit_fg : label);
  }
  return c;
}

}  // namespace icon_drawing

// icon_base x icon_base words of 0xRRGGBB, row by row.
inline std::vector<std::uint32_t> icon_picture() { return icon_drawing::draw().pixels; }
