// Sequences of frames through the terminal renderer into a model of a terminal, each checked
// as it is shown: scrolling windows, moved rows, clears, runs, blinking, pictures, the pointer
// and the 24-row view, on terminals of several colour depths, features and sizes.
#include "host/terminal_replay.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

#include "console/console.h"
#include "support/scripted_device.h"

namespace {

using terminal_replay::ColourDepth;
using terminal_replay::Replay;
using terminal_replay::Terminal;

// A sequence of frames made with the console's own operations; `frame` is called after each step.
using Script = std::function<void(console::Console&, const std::function<void()>& frame)>;

void scroll_lines(console::Console& con, const std::function<void()>& frame, int top, int bottom, int lines) {
  con.set_text_window(top, bottom);
  con.locate(bottom, 1);
  for (int i = 0; i < lines; ++i) {
    con.set_colour(i % 15 + 1, i % 3 == 0 ? 1 : 0);
    con.print_text("line " + std::to_string(i) + " of a window that scrolls");
    con.print_line();
    frame();
  }
}

// Rows top..bottom of the cells (and pixels) moved down one row: what no console operation does, but a
// terminal host must follow as well.
void scroll_down(console::VideoMemory& vm, int top, int bottom) {
  // From the bottom up, so that each row is read before it is overwritten. `top` and `bottom`
  // count from 1 and `r` from 0; when they are equal nothing is copied and only the new top row is
  // written.
  for (int r = bottom - 1; r > top - 1; --r) {
    for (int c = 0; c < console::text_cols; ++c) vm.cells[r][c] = vm.cells[r - 1][c];
    for (int y = 0; y < console::glyph_height; ++y)
      std::copy(std::begin(vm.pixels[(r - 1) * console::glyph_height + y]),
                std::end(vm.pixels[(r - 1) * console::glyph_height + y]),
                std::begin(vm.pixels[r * console::glyph_height + y]));
  }
  // A conspicuous row, so that a terminal line wrongly left in place differs from it. Only its
  // cells change; its pixels stay as they were.
  for (int c = 0; c < console::text_cols; ++c) vm.cells[top - 1][c] = console::Cell{'v', 14, 4, 0};
}

const std::vector<std::pair<const char*, Script>>& scripts() {
  static const std::vector<std::pair<const char*, Script>> table = {
      {"scrolls up in a window",
       [](console::Console& con, const auto& frame) {
         for (int r = 1; r <= 25; ++r) con.locate(r, 1), con.print_text("row " + std::to_string(r) + " stays");
         frame();
         scroll_lines(con, frame, 6, 18, 16);
       }},
      {"scrolls the whole screen",
       [](console::Console& con, const auto& frame) {
         con.set_colour(15, 1);
         con.clear_screen();
         frame();
         scroll_lines(con, frame, 1, 25, 30);
       }},
      {"scrolls down",
       [](console::Console& con, const auto& frame) {
         for (int r = 1; r <= 25; ++r) con.locate(r, 3), con.print_text(std::string(static_cast<std::size_t>(r), '#'));
         frame();
         for (int i = 0; i < 5; ++i) scroll_down(con.video(), 4 + i, 20), frame();
         for (int i = 0; i < 3; ++i) scroll_down(con.video(), 1, 25), frame();
       }},
      {"clears in colours and writes over them",
       [](console::Console& con, const auto& frame) {
         for (int bg : {1, 0, 4, 11, 0}) {
           con.set_colour(14, bg);
           con.clear_screen();
           frame();
           con.locate(12, 30);
           con.print_text("in the middle");
           con.set_colour(0, 15);
           con.locate(25, 70);
           con.print_text("  corner  ");
           frame();
         }
       }},
      {"runs of coloured blanks and repeated characters",
       [](console::Console& con, const auto& frame) {
         for (int r = 1; r <= 25; ++r) {
           con.set_colour(r % 16, (r * 5) % 16);
           con.locate(r, (r * 7) % 60 + 1);
           con.print_spaces(r % 5 == 0 ? 81 - (r * 7) % 60 - 1 : 12 + r);
           con.locate(r, 2);
           con.print_text(r % 3 == 0 ? "══════════" : r % 2 ? "======================" : "--  --  --");
           frame();
         }
         con.set_colour(7, 0);
         for (int r = 3; r <= 25; r += 4) con.locate(r, 10), con.print_spaces(40), frame();
       }},
      {"blinks",
       [](console::Console& con, const auto& frame) {
         con.set_colour(12 + 16, 1);
         con.locate(10, 10);
         con.print_text("blinking text");
         con.set_colour(7, 0);
         con.print_text(" and steady");
         for (int i = 0; i < 4; ++i) frame();
       }},
      {"a 24-row view that follows row 25",
       [](console::Console& con, const auto& frame) {
         con.reset_text_window();
         con.locate(1, 1);
         con.print_text("the first row");
         con.locate(12, 20);
         con.print_text("the middle");
         frame();
         con.locate(25, 5);
         con.print_text("the last row");  // row 1 holds text too: the view stays
         frame();
         con.locate(1, 1);
         con.print_spaces(13);  // row 1 empty: rows 2-25
         frame();
         con.locate(25, 1);
         con.set_colour(7, 1);
         con.print_spaces(1);  // a coloured blank is something
         con.set_colour(7, 0);
         con.locate(25, 5);
         con.print_spaces(12);
         frame();
         con.locate(25, 1);
         con.print_spaces(1);  // row 25 empty: rows 1-24 again
         frame();
         con.locate(25, 40, true);  // the cursor on row 25
         frame();
         con.locate(1, 40, true);
         con.print_text("top");
         frame();
         con.locate(25, 1, false);
         for (int i = 0; i < 3; ++i) con.print_line("scrolled off the bottom"), frame();
       }},
      {"pictures in mode 9",
       [](console::Console& con, const auto& frame) {
         con.set_screen_mode(9);
         con.draw_line(20, 20, 600, 300, 14, console::LineKind::filled_box);
         con.draw_circle(320, 170, 100, 4);
         con.draw_line(0, 175, 639, 175, 15);
         frame();
         con.locate(24, 1);
         con.print_text("a caption");
         frame();
         con.reset_text_window();
         con.locate(25, 1);
         for (int i = 0; i < 8; ++i) con.print_line(), frame();
         con.set_palette(14, 2);
         frame();
       }},
      {"the mouse pointer",
       [](console::Console& con, const auto& frame) {
         con.locate(3, 3);
         con.print_text("menu");
         con.mouse_show();
         for (int x = 0; x < 80; x += 9) con.mouse_move(x * 8, x / 4 * 8), frame();
         con.mouse_hide();
         frame();
       }},
  };
  return table;
}

// A VT100's entry: none of the sequences beyond its own.
host::terminal::TerminalFeatures vt100_features() {
  const std::optional<host::terminal::TerminalEntry> vt100 = host::terminal::look_up_terminal("vt100");
  return vt100 ? host::terminal::with_entry({}, *vt100) : host::terminal::TerminalFeatures{};
}

const std::vector<Terminal>& terminals() {
  static const std::vector<Terminal> table = {
      {ColourDepth::rgb24, {true, true, true}, 80, 25},
      {ColourDepth::rgb24, {}, 80, 25},
      {ColourDepth::indexed256, {true, false}, 80, 25},
      {ColourDepth::ansi16, {false, true}, 80, 25},
      {ColourDepth::rgb24, {true, true}, 80, 24},
      {ColourDepth::indexed256, {false, false}, 80, 24},
      {ColourDepth::rgb24, {true, true, true}, 100, 30},
      {ColourDepth::ansi8, {true, true}, 80, 25},
      {ColourDepth::monochrome, {true, true}, 80, 25},
      {ColourDepth::monochrome, {false, false}, 80, 24},
      {ColourDepth::monochrome, vt100_features(), 80, 24, true},
  };
  return table;
}

std::string describe(const Terminal& t) {
  return std::to_string(t.cols) + "x" + std::to_string(t.rows) + " depth " + std::to_string(static_cast<int>(t.depth)) +
         (t.features.erase_in_colour ? " erase" : "") + (t.features.repeat ? " repeat" : "") +
         (t.features.repeat_unicode ? " any" : "") + (t.vt100 ? " vt100" : "");
}

TEST(TerminalReplay, EveryFrameOfEverySequenceIsShownOnEveryTerminal) {
  for (const Terminal& terminal : terminals()) {
    for (const auto& [name, script] : scripts()) {
      // Console and terminal model are new for each pair, so a failure in one script cannot spread
      // to the next.
      testing_support::ScriptedDevice device;
      console::Console con(device);
      Replay replay(terminal);
      int frames = 0;
      bool blink_on = true;
      std::string wrong;
      script(con, [&] {
        ++frames;
        blink_on = !blink_on;
        // After the first wrong frame nothing more is fed to the model, though the script itself
        // runs on to its end.
        if (wrong.empty()) wrong = replay.show(con.video(), blink_on);
        // The number is added only once: later calls find " (frame" in the text, so it keeps
        // naming the first wrong frame.
        if (!wrong.empty() && wrong.find(" (frame") == std::string::npos)
          wrong += " (frame " + std::to_string(frames) + ")";
      });
      EXPECT_EQ(wrong, "") << name << " on " << describe(terminal);
    }
  }
}

// Random cells, runs, clears, row moves, palette changes and pointer moves, many frames in a row: the state the
// renderer keeps must follow the terminal through all of them.
TEST(TerminalReplay, RandomChangesStayInStep) {
  for (const Terminal& terminal : terminals()) {
    // The seed is fixed and `pick` uses a plain remainder, giving 0 to n - 1, so every terminal
    // gets the same changes and a failing frame number can be reproduced.
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto vm = std::make_unique<console::VideoMemory>();
    Replay replay(terminal);
    std::string wrong;
    for (int frame = 0; frame < 300 && wrong.empty(); ++frame) {
      // Values 4 and 5 go to the last branch, and so do 2 and 3 when their second draw fails. A
      // full clear thus comes about once in 24 frames, which leaves time for state to build up
      // between clears.
      const int what = pick(6);
      if (what == 0) {  // a row block moves
        // Keeps 1 <= top <= bottom <= 25: top 24 gives bottom 24 or 25. A block of one row is
        // possible.
        const int top = 1 + pick(24), bottom = top + pick(26 - top);
        if (pick(2) == 0) {
          scroll_down(*vm, top, bottom);
        } else {
          // The bottom row is not cleared, so after the move it is there twice.
          for (int r = top - 1; r < bottom - 1; ++r) std::copy_n(vm->cells[r + 1], console::text_cols, vm->cells[r]);
        }
      } else if (what == 1) {  // a run of one cell
        // Here `row` and `col` count from 0, and the length is at most 80 - col, so the run ends
        // within its row: column 79 allows just one cell.
        const int row = pick(25), col = pick(80), n = 1 + pick(80 - col);
        const console::Cell cell{static_cast<std::uint8_t>(pick(3) ? ' ' : 'a' + pick(3)),
                                 static_cast<std::uint8_t>(pick(16)), static_cast<std::uint8_t>(pick(3)), 0};
        std::fill_n(&vm->cells[row][col], n, cell);
      } else if (what == 2 && pick(4) == 0) {  // all cleared
        for (auto& row : vm->cells) std::fill(std::begin(row), std::end(row), console::Cell{' ', 7, 0, 0});
      } else if (what == 3 && pick(3) == 0) {  // a colour of the palette changes, or the mouse pointer moves
        if (pick(2) == 0) {
          // Alters the look of cells that are themselves unchanged, which the renderer must
          // notice.
          vm->palette[pick(16)] = static_cast<std::uint8_t>(pick(64));
        } else {
          vm->mouse.shown = static_cast<std::uint8_t>(pick(3) != 0);
          vm->mouse.x = static_cast<std::uint16_t>(pick(640));
          vm->mouse.y = static_cast<std::uint16_t>(pick(200));
        }
      } else {  // a few cells here and there
        // The limit is drawn anew on each pass. The first pass is certain, as the limit is at
        // least 1, and there can be no more than 20.
        for (int i = 0; i < 1 + pick(20); ++i) {
          vm->cells[pick(25)][pick(80)] =
              console::Cell{static_cast<std::uint8_t>(pick(256)), static_cast<std::uint8_t>(pick(16)),
                            static_cast<std::uint8_t>(pick(16)), static_cast<std::uint8_t>(pick(8) == 0)};
        }
      }
      vm->cursor.visible = static_cast<std::uint8_t>(pick(2));
      // Row 25 can be outside a 24-row view; the terminal's cursor must then be hidden even when
      // `visible` is set.
      vm->cursor.row = static_cast<std::uint8_t>(1 + pick(25));
      vm->cursor.col = static_cast<std::uint8_t>(1 + pick(80));
      wrong = replay.show(*vm, frame % 3 != 0);
      if (!wrong.empty()) wrong += " (frame " + std::to_string(frame) + ")";
    }
    EXPECT_EQ(wrong, "") << describe(terminal);
  }
}

}  // namespace
