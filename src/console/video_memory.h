// The screen as plain data: what the programs write and the display hosts render.
//
// A fixed-size struct with no pointers, so the program and its host can share it
// through one memory mapping. The console writes it; the host only reads it and
// renders when `changes` has moved on.
#pragma once

#include <atomic>
#include <cstdint>

namespace console {

inline constexpr int text_rows = 25;
inline constexpr int text_cols = 80;
inline constexpr int screen_width = 640;
inline constexpr int screen_height = 350;
inline constexpr int glyph_width = 8;
inline constexpr int glyph_height = 14;

enum class ScreenMode : std::uint8_t { text = 0, graphics = 9 };

struct Cell {
  std::uint8_t code = ' ';  // CP437 character
  std::uint8_t fg = 7;      // attribute 0-15
  std::uint8_t bg = 0;      // attribute 0-15
  std::uint8_t blink = 0;   // 1 = the foreground blinks

  bool operator==(const Cell&) const = default;
};

struct Cursor {
  std::uint8_t row = 1;  // 1-25
  std::uint8_t col = 1;  // 1-80
  std::uint8_t visible = 0;
  std::uint8_t start_line = 12;  // scan lines of the 14-line cell
  std::uint8_t end_line = 13;

  bool operator==(const Cursor&) const = default;
};

struct MousePointer {
  std::uint8_t shown = 0;
  std::uint8_t buttons = 0;  // bit 0 left, bit 1 right
  std::uint16_t x = 0;       // text-mode pointer units: 8 per cell, 0-639
  std::uint16_t y = 0;       // 8 per cell, 0-199
};

// How far the trainee got, for a host that reports it (the page, to a learning system).
struct Progress {
  std::uint8_t sections_done = 0;        // bit n-1: section n reached its end
  std::uint8_t section_in_progress = 0;  // the section begun last, 0 before any

  bool operator==(const Progress&) const = default;
};

inline constexpr std::uint32_t video_memory_magic = 0x5645534bU;  // "VESK"

struct VideoMemory {
  std::uint32_t magic = video_memory_magic;
  std::atomic<std::uint32_t> changes{0};  // bumped whenever something visible changed
  ScreenMode mode = ScreenMode::text;
  std::uint8_t keyboard_flags = 0;  // 0x80 Insert, 0x40 Caps Lock, 0x20 Num Lock
  std::uint8_t keypad_wait = 0;     // 1 while the program waits for a key of the numeric keypad
  std::uint8_t palette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  Cursor cursor;
  MousePointer mouse;
  Cell cells[text_rows][text_cols];
  std::uint8_t pixels[screen_height][screen_width] = {};  // mode 9 attributes 0-15
  Progress progress;

  Cell& cell(int row, int col) { return cells[row - 1][col - 1]; }
  const Cell& cell(int row, int col) const { return cells[row - 1][col - 1]; }
  void touch() { changes.fetch_add(1, std::memory_order_release); }
};

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

// EGA colour number (0-63) to 0xRRGGBB: bits 0-2 are blue, green, red at 0xAA,
// bits 3-5 the same at 0x55.
constexpr std::uint32_t ega_rgb(int colour) {
  auto channel = [colour](int primary_bit, int secondary_bit) -> std::uint32_t {
    return ((colour >> primary_bit) & 1 ? 0xAAU : 0U) + ((colour >> secondary_bit) & 1 ? 0x55U : 0U);
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

}  // namespace console
