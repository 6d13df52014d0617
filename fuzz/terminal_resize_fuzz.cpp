// The terminal host's renderer through size changes: a terminal resized any number of times between changes to
// the screen (text, colours, blink, cursor, mouse pointer, mode 9 pixels), drawn on only while it is at least
// 80x24 as the host does, always shows what a fresh renderer draws of the same screen on a terminal of the same
// size, and never sends what a terminal would not understand.
//
// Input: a first byte choosing colour depth and terminal features, then operations of three bytes: a code and
// two values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "console/video_memory.h"
#include "host/terminal/renderer.h"
#include "support/terminal_screen.h"

namespace {

using host::terminal::ColourDepth;
using host::terminal::Renderer;
using host::terminal::TerminalFeatures;
using testing_support::TerminalScreen;

constexpr const char* cleared = "\x1b[0m\x1b[2J";  // what the host writes after a size change that fits

[[noreturn]] void fail(const char* what, int row, int col) {
  std::fprintf(stderr, "%s at row %d, col %d\n", what, row + 1, col + 1);
  std::abort();
}

struct Setup {
  ColourDepth depth;
  bool steady_cursor;
  TerminalFeatures features;
};

// What a fresh renderer draws of `vm` on a just-cleared terminal of `rows` x `cols`; its view's top row.
int fresh_picture(const Setup& setup, const console::VideoMemory& vm, bool blink_on, int cols, int rows,
                  TerminalScreen& out) {
  Renderer fresh(setup.depth, setup.steady_cursor, setup.features);
  fresh.set_size(cols, rows);
  out.feed(cleared);
  out.feed(fresh.update(vm, blink_on));
  return fresh.view_top();
}

void compare(const Setup& setup, const console::VideoMemory& vm, bool blink_on, const Renderer& renderer,
             const TerminalScreen& shown) {
  if (!shown.not_understood().empty()) fail(("not understood: " + shown.not_understood().front()).c_str(), 0, 0);
  TerminalScreen want(shown.rows(), shown.cols(), setup.features.erase_in_colour);
  const int top = fresh_picture(setup, vm, blink_on, shown.cols(), shown.rows(), want);
  const int offset = renderer.view_top() - top;  // rows the two views differ by, where both are allowed
  for (int row = 0; row < shown.rows(); ++row) {
    const int other = row + offset;
    if (other < 0 || other >= want.rows()) continue;
    for (int col = 0; col < shown.cols(); ++col) {
      if (!shown.same_look(row, col, want, other)) fail("differs from a fresh drawing", row, col);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Setup setup{static_cast<ColourDepth>(data[0] % 3), (data[0] & 4) != 0,
                    TerminalFeatures{(data[0] & 8) != 0, (data[0] & 16) != 0}};
  auto vm = std::make_unique<console::VideoMemory>();
  Renderer renderer(setup.depth, setup.steady_cursor, setup.features);
  std::optional<TerminalScreen> terminal;  // none while the terminal is too small to draw on
  for (std::size_t i = 1; i + 3 <= size && i < 1 + 3 * 200; i += 3) {
    const std::uint8_t code = data[i], a = data[i + 1], b = data[i + 2];
    switch (code % 8) {
      case 0: {  // the terminal resized: 60-315 columns, 20-59 rows
        const int cols = 60 + a, rows = 20 + b % 40;
        renderer.set_size(cols, rows);
        terminal.reset();
        if (cols >= console::text_cols && rows >= console::text_rows - 1) {
          terminal.emplace(rows, cols, setup.features.erase_in_colour);
          terminal->feed(cleared);
        }
        break;
      }
      case 1:
        vm->cells[a % console::text_rows][b % console::text_cols] =
            console::Cell{static_cast<std::uint8_t>(code ^ a), static_cast<std::uint8_t>(b & 15),
                          static_cast<std::uint8_t>(b >> 4), static_cast<std::uint8_t>(code >> 7)};
        break;
      case 2:
        vm->cursor.row = static_cast<std::uint8_t>(1 + a % console::text_rows);
        vm->cursor.col = static_cast<std::uint8_t>(1 + b % console::text_cols);
        vm->cursor.visible = code >> 7;
        break;
      case 3:  // a whole row blanked, as a scrolled window leaves it
        for (console::Cell& cell : vm->cells[a % console::text_rows])
          cell = console::Cell{' ', 7, static_cast<std::uint8_t>(b & 15), 0};
        break;
      case 4:
        vm->mode = code & 0x80 ? console::ScreenMode::graphics : console::ScreenMode::text;
        vm->palette[a & 15] = b & 63;
        break;
      case 5:
        vm->pixels[(a * 7 + b) % console::screen_height][(b * 5 + a) % console::screen_width] = code >> 4;
        break;
      case 6:
        vm->mouse.shown = code >> 7;
        vm->mouse.x = static_cast<std::uint16_t>(a * 3 % 640);
        vm->mouse.y = static_cast<std::uint16_t>(b % 200);
        break;
      default:
        if (terminal) {
          const bool blink_on = (code & 0x80) != 0;
          terminal->feed(renderer.update(*vm, blink_on));
          compare(setup, *vm, blink_on, renderer, *terminal);
        }
        break;
    }
  }
  return 0;
}
