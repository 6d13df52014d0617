#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "host/terminal/renderer.h"
#include "support/terminal_screen.h"

namespace {

using host::terminal::ColourDepth;
using host::terminal::Renderer;

struct RendererTest : ::testing::Test {
  // GoogleTest builds the fixture anew for every test, so cells, pixels and cursor set in one test
  // cannot reach another.
  std::unique_ptr<console::VideoMemory> vm = std::make_unique<console::VideoMemory>();
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(RendererTest, SecondIdenticalFrameWritesNothing) {
  Renderer renderer(ColourDepth::rgb24);
  vm->cell(1, 1) = console::Cell{'A', 15, 1, 0};
  const std::string first = renderer.update(*vm, true);
  EXPECT_TRUE(contains(first, "\x1b[H\x1b[38;2;255;255;255;48;2;0;0;170mA")) << first;
  EXPECT_EQ(renderer.update(*vm, true), "");
}

TEST_F(RendererTest, OneChangedCellWritesAShortUpdate) {
  Renderer renderer(ColourDepth::rgb24);
  // This output is dropped on purpose: it brings the renderer in step with the blank screen and
  // leaves a black background in force, on which the exact strings below depend.
  renderer.update(*vm, true);
  vm->cell(12, 40) = console::Cell{0xC9, 14, 0, 0};                            // ╔
  EXPECT_EQ(renderer.update(*vm, true), "\x1b[12;40H\x1b[38;2;255;255;85m╔");  // the background is in force
  vm->cell(12, 41) = console::Cell{0xCD, 14, 0, 0};  // the cell after it, in the same colours: no move, no colours
  EXPECT_EQ(renderer.update(*vm, true), "═");
}

TEST_F(RendererTest, InvalidateRedrawsEverything) {
  Renderer renderer(ColourDepth::rgb24);
  renderer.update(*vm, true);
  renderer.invalidate();
  const std::string again = renderer.update(*vm, true);
  EXPECT_TRUE(contains(again, "\x1b[H"));
  // At least one byte for each of the 2000 cells. The bound fits a renderer built without terminal
  // features, which could replace runs of blanks by shorter sequences.
  EXPECT_GE(again.size(), 80U * 25U);
}

TEST_F(RendererTest, BlinkingCellIsBlankInTheOffPhase) {
  Renderer renderer(ColourDepth::rgb24);
  vm->cell(5, 5) = console::Cell{'*', 12, 0, 1};
  EXPECT_TRUE(contains(renderer.update(*vm, true), "*"));
  // Only the blink phase differs from the frame before; the cell in memory is the same. The
  // renderer must therefore compare what is seen, not the cells alone.
  const std::string off = renderer.update(*vm, false);
  EXPECT_TRUE(contains(off, "\x1b[5;5H")) << off;
  EXPECT_FALSE(contains(off, "*")) << off;
}

TEST_F(RendererTest, ColoursForEachDepth) {
  vm->cell(1, 1) = console::Cell{'x', 14, 1, 0};  // 0xFFFF55 on 0x0000AA
  struct Case {
    ColourDepth depth;
    std::string sequence;
  };
  for (const Case& c :
       {Case{ColourDepth::rgb24, "\x1b[38;2;255;255;85;48;2;0;0;170m"},
        Case{ColourDepth::indexed256, "\x1b[38;5;227;48;5;19m"}, Case{ColourDepth::ansi16, "\x1b[93;44m"},
        Case{ColourDepth::ansi8, "\x1b[1;33;44m"}, Case{ColourDepth::monochrome, "\x1b[0;1m"}}) {
    Renderer renderer(c.depth);
    EXPECT_TRUE(contains(renderer.update(*vm, true), c.sequence + "x")) << static_cast<int>(c.depth);
  }
}

// A colour the terminal's palette has exactly takes that entry's short code, also after the terminal was
// cleared or resized; in 256 colours a palette colour stands for the entry of the 256 that shows it.
TEST_F(RendererTest, ColoursOfTheTerminalsPaletteTakeItsShortCodes) {
  vm->cell(1, 1) = console::Cell{'x', 14, 1, 0};  // 0xFFFF55 on 0x0000AA
  vm->cell(1, 2) = console::Cell{'y', 15, 1, 0};  // 0xFFFFFF on 0x0000AA
  struct Case {
    ColourDepth depth;
    std::uint32_t blue;  // the blue the terminal shows for the screen's 0x0000AA
    std::string sequence;
  };
  for (const Case& c : {Case{ColourDepth::rgb24, 0x0000AA, "\x1b[38;2;255;255;85;41mx\x1b[97my"},
                        Case{ColourDepth::indexed256, 0x0000AF, "\x1b[38;5;227;41mx\x1b[97my"}}) {
    Renderer renderer(c.depth);
    renderer.learn_colour(1, c.blue);
    renderer.learn_colour(4, 0x0000AB);  // near, not the same
    renderer.learn_colour(15, 0xFFFFFF);
    EXPECT_TRUE(contains(renderer.update(*vm, true), c.sequence)) << static_cast<int>(c.depth);
    renderer.set_size(80, 25);
    EXPECT_TRUE(contains(renderer.update(*vm, true), c.sequence)) << static_cast<int>(c.depth) << " resized";
  }
}

// With 8 colours the bright foregrounds are bold, and bold goes off again with the next dark one.
TEST_F(RendererTest, EightColoursBrightInBold) {
  vm->cell(1, 1) = console::Cell{'a', 15, 0, 0};
  vm->cell(1, 2) = console::Cell{'b', 7, 0, 0};
  vm->cell(1, 3) = console::Cell{'c', 0, 15, 0};  // a bright background: its colour without the intensity
  EXPECT_TRUE(contains(Renderer(ColourDepth::ansi8).update(*vm, true), "\x1b[1;37;40ma\x1b[22;37mb\x1b[30;47mc"));
}

// Without colours every kind of text and highlight the screens use keeps a look of its own: text on black
// plain or bold (bright), coloured text underlined too, so that a red letter stands out among white ones;
// highlights and fields (dark on light) in reverse video; on a coloured panel grey text underlined and coloured
// text not.
TEST_F(RendererTest, MonochromeKeepsHighlightsApart) {
  struct Case {
    std::uint8_t fg, bg;
    const char* attributes;
  };
  for (const Case& c : {Case{15, 0, "0;1"}, Case{7, 0, "0"}, Case{14, 0, "0;1;4"}, Case{12, 0, "0;1;4"},
                        Case{4, 0, "0;4"}, Case{0, 15, "0;7"}, Case{0, 11, "0;7"}, Case{0, 7, "0;7"},
                        Case{15, 1, "0;1;4"}, Case{8, 1, "0;4"}, Case{14, 1, "0;1"}, Case{14, 12, "0;7"}}) {
    vm->cell(3, 3) = console::Cell{'x', c.fg, c.bg, 0};
    const std::string out = Renderer(ColourDepth::monochrome).update(*vm, true);
    // The attributes in force where the x is written.
    const std::size_t x = out.find('x'), sgr = out.rfind("\x1b[", x);
    ASSERT_NE(x, std::string::npos);
    EXPECT_EQ(out.substr(sgr, out.find('m', sgr) + 1 - sgr), "\x1b[" + std::string(c.attributes) + "m")
        << int(c.fg) << " on " << int(c.bg);
  }
}

// VESK_COLOURS wins over what the terminal database and COLORTERM say.
TEST(ColourDepthChoice, VariableFirst) {
  using host::terminal::choose_colour_depth;
  const host::terminal::TerminalEntry mono{true, 0, false}, direct{true, 1 << 24, true};
  EXPECT_EQ(choose_colour_depth("16", "truecolor", direct), ColourDepth::ansi16);
  EXPECT_EQ(choose_colour_depth("256", nullptr, mono), ColourDepth::indexed256);
  EXPECT_EQ(choose_colour_depth("24bit", nullptr, mono), ColourDepth::rgb24);
  EXPECT_EQ(choose_colour_depth("lots", nullptr, direct), ColourDepth::rgb24);  // not a depth: ignored
}

TEST_F(RendererTest, GraphicsCellsShowHalfBlocksOrTheirCharacter) {
  Renderer renderer(ColourDepth::ansi16);
  vm->mode = console::ScreenMode::graphics;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) vm->pixels[y][8 + x] = (y < 7) ? 12 : 1;  // cell (1,2): upper red, lower blue
  }
  vm->pixels[0][9] = 15;  // a stray pixel does not change the dominant colour
  // The pixels of this cell are all 0, so its character is shown instead of a half block.
  vm->cell(1, 3) = console::Cell{'A', 15, 0, 0};
  const std::string out = renderer.update(*vm, true);
  EXPECT_TRUE(contains(out, "\x1b[91;44m▀")) << out;  // attribute 12 = 60 (light red), 1 = blue
  EXPECT_TRUE(contains(out, "\x1b[97;40mA")) << out;
}

TEST_F(RendererTest, OnePixelLineInAGraphicsCellStaysVisible) {
  Renderer renderer(ColourDepth::ansi16);
  vm->mode = console::ScreenMode::graphics;
  // The line is 8 of the 56 pixels in each upper half. Black holds the other 48 and still must not
  // win, or thin lines would vanish.
  for (int x = 0; x < 24; ++x) vm->pixels[3][x] = 15;  // a white line across cells (1,1)-(1,3), in their upper halves
  vm->pixels[10][9] = 14;                              // a lone yellow pixel in the lower half of (1,2)
  for (int x = 16; x < 24; ++x) {
    for (int y = 7; y < 14; ++y) vm->pixels[y][x] = y == 13 ? 12 : 1;  // lower half of (1,3): blue, one red row
  }
  const std::string out = renderer.update(*vm, true);
  // The white foreground stays in force, so the second and third cells change only the background.
  // In (1,3) blue has 48 pixels against 8 red ones: between two colours other than black the
  // larger count decides.
  EXPECT_TRUE(contains(out, "\x1b[H\x1b[97;40m▀\x1b[103m▀\x1b[44m▀")) << out;
  vm->pixels[3][0] = 0;  // the lines of a cell all gone: back to black
  for (int x = 1; x < 8; ++x) vm->pixels[3][x] = 0;
  EXPECT_EQ(renderer.update(*vm, true), "\x1b[H ");  // a blank in the black already in force
}

TEST_F(RendererTest, CursorShapeFollowsTheScaledScanLines) {
  struct Case {
    int start, end;
    bool steady;
    std::string shape;
  };
  for (const Case& c : {Case{0, 7, false, "\x1b[1 q"}, Case{6, 7, false, "\x1b[3 q"}, Case{12, 13, false, "\x1b[3 q"},
                        Case{0, 13, false, "\x1b[1 q"}, Case{4, 7, false, "\x1b[1 q"}, Case{0, 7, true, "\x1b[2 q"},
                        Case{12, 13, true, "\x1b[4 q"}}) {
    Renderer renderer(ColourDepth::rgb24, c.steady);
    vm->cursor = console::Cursor{3, 4, 1, static_cast<std::uint8_t>(c.start), static_cast<std::uint8_t>(c.end)};
    const std::string out = renderer.update(*vm, true);
    EXPECT_TRUE(contains(out, "\x1b[3;4H" + c.shape + "\x1b[?25h")) << c.start << "-" << c.end << ": " << out;
  }
}

TEST_F(RendererTest, CursorAndMouseReportingFollowTheScreen) {
  Renderer renderer(ColourDepth::rgb24);
  vm->cursor = console::Cursor{7, 9, 1, 12, 13};
  const std::string shown = renderer.update(*vm, true);
  EXPECT_TRUE(contains(shown, "\x1b[7;9H\x1b[3 q\x1b[?25h")) << shown;  // an underline for scan lines 12-13
  vm->cursor.start_line = 0;
  // Position and visibility are unchanged, so the shape is sent alone.
  EXPECT_EQ(renderer.update(*vm, true), "\x1b[1 q");  // a block
  EXPECT_FALSE(contains(shown, "\x1b[?1003h"));
  vm->cursor.visible = 0;
  // The pointer lies at x 16, y 8 in units of 8 per cell, which is column 16/8 + 1 = 3 and row 8/8
  // + 1 = 2, the cell written next.
  vm->mouse = console::MousePointer{1, 0, 16, 8};
  vm->cell(2, 3) = console::Cell{'m', 7, 0, 0};
  const std::string mouse = renderer.update(*vm, true);
  EXPECT_TRUE(contains(mouse, "\x1b[?1003h\x1b[?1006h")) << mouse;
  EXPECT_TRUE(contains(mouse, "\x1b[?25l"));
  EXPECT_TRUE(contains(mouse, "\x1b[38;2;0;0;0;48;2;170;170;170mm")) << mouse;  // the pointer inverts its cell
  vm->mouse.shown = 0;
  EXPECT_TRUE(contains(renderer.update(*vm, true), "\x1b[?1003l\x1b[?1006l"));
}

}  // namespace

namespace {

using host::terminal::TerminalFeatures;

// Writes straight into the cells in colour 7 on 0 and does not wrap, so the text must fit between
// `col` and the right edge.
void write_text(console::VideoMemory& vm, int row, int col, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    vm.cell(row, col + static_cast<int>(i)) = console::Cell{static_cast<std::uint8_t>(text[i]), 7, 0, 0};
}

// Labels in one colour beside text in another, over several lines: each colour is set once, not once a line.
TEST_F(RendererTest, LabelsAndTextInTwoColoursChangeColourTwice) {
  Renderer renderer(ColourDepth::rgb24);
  renderer.update(*vm, true);
  for (int r = 5; r <= 12; ++r) {
    write_text(*vm, r, 3, "NAME");
    write_text(*vm, r, 9, "- the text that explains it");
    for (int c = 3; c < 7; ++c) vm->cell(r, c).fg = 15;
    for (int c = 9; c < 36; ++c) vm->cell(r, c).fg = 14;
  }
  const std::string out = renderer.update(*vm, true);
  auto count = [&](const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("38;2;255;255;255"), 1U) << out;
  EXPECT_EQ(count("38;2;255;255;85"), 1U) << out;
  EXPECT_EQ(count("NAME"), 8U);
  EXPECT_EQ(count("- the text that explains it"), 8U);
}

TEST_F(RendererTest, A24RowViewMovesByOneLineWhenRow25IsUsed) {
  Renderer renderer(ColourDepth::rgb24, false, TerminalFeatures{true, true});
  renderer.set_size(80, 24);
  // Row 1 stays blank so that the view can give it up when row 25 gets text.
  for (int r = 2; r <= 24; ++r) write_text(*vm, r, 1, "row " + std::to_string(r));
  renderer.update(*vm, true);
  EXPECT_EQ(renderer.view_top(), 1);
  write_text(*vm, 25, 1, "the last row");
  // Rows 2-24 go up a line at the terminal's bottom edge: one line delete, then the new row.
  EXPECT_EQ(renderer.update(*vm, true), "\x1b[H\x1b[M\x1b[24Hthe last row");
  EXPECT_EQ(renderer.view_top(), 2);
  // Twelve blanks, the exact length of "the last row", leave row 25 empty again.
  write_text(*vm, 25, 1, "            ");
  EXPECT_EQ(renderer.update(*vm, true), "\x1b[H\x1b[L");  // the blank row 1 comes back; row 25 goes off the bottom
  EXPECT_EQ(renderer.view_top(), 1);
}

TEST_F(RendererTest, ScrolledWindowMovesItsLinesInsteadOfRedrawingThem) {
  Renderer renderer(ColourDepth::rgb24, false, TerminalFeatures{true, false});
  renderer.set_size(80, 25);
  for (int r = 1; r <= 25; ++r)
    write_text(*vm, r, 1, "line " + std::to_string(r) + " of a long text that fills the row");
  renderer.update(*vm, true);
  // `cells` counts from 0 and `cell()` from 1: index 5 is row 6, copied to row 5. Going upwards
  // through the indexes reads each row before it is overwritten.
  for (int r = 5; r < 20; ++r) std::copy_n(vm->cells[r], console::text_cols, vm->cells[r - 1]);  // rows 5-20 up
  std::fill_n(vm->cells[19], console::text_cols, console::Cell{});
  // Delete a line at row 5, insert one at row 20 so that rows 21-25 stay; the new row 20 is blank already.
  EXPECT_EQ(renderer.update(*vm, true), "\x1b[5H\x1b[M\x1b[20H\x1b[L");
}

// The program goes on writing the video memory while the host draws it. Here, round after round, a row changes
// twice: its last cell (so the renderer reads the row again) and, a moment later, its first one, which may come
// while the row is being read. Whenever it came, the next update after the writes must show both. (Rounds stop
// after a second, so a loaded machine only makes the test weaker, never slow.)
TEST_F(RendererTest, CellWrittenWhileItsRowIsReadIsShownByTheNextUpdate) {
  constexpr int rounds = 20000;
  Renderer renderer(ColourDepth::rgb24);
  testing_support::TerminalScreen terminal;
  terminal.feed(renderer.update(*vm, true));
  std::atomic<int> begun{-1}, written{-1};
  std::thread program([&] {
    std::atomic<int> pause{0};
    for (int round = 0;; ++round) {
      int go = -1;
      while ((go = begun.load(std::memory_order_acquire)) < round) std::this_thread::yield();
      if (go == rounds) return;
      const console::Cell letter{static_cast<std::uint8_t>('A' + round % 26), 7, 0, 0};
      vm->cell(9, 80) = letter;
      for (int i = 0; i < round % 2000; ++i) pause.fetch_add(1, std::memory_order_relaxed);
      vm->cell(9, 1) = letter;
      written.store(round, std::memory_order_release);
    }
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  int wrong_round = -1;
  for (int round = 0; round < rounds && wrong_round < 0 && std::chrono::steady_clock::now() < end; ++round) {
    begun.store(round, std::memory_order_release);
    while (written.load(std::memory_order_acquire) != round) terminal.feed(renderer.update(*vm, true));
    terminal.feed(renderer.update(*vm, true));
    const std::string letter(1, static_cast<char>('A' + round % 26));
    if (terminal.at(8, 0) != letter || terminal.at(8, 79) != letter) wrong_round = round;
  }
  begun.store(rounds, std::memory_order_release);
  program.join();
  EXPECT_EQ(wrong_round, -1) << "row 9 shows \"" << terminal.at(8, 0) << "..." << terminal.at(8, 79) << "\"";
}

TEST(TerminalFeatureChoice, EraseAndRepeatOnlyWhereKnown) {
  using host::terminal::terminal_features;
  struct Case {
    std::map<std::string, std::string> environment;
    bool erase, repeat, repeat_unicode;
  };
  const std::vector<Case> cases = {
      {{{"TERM", "xterm-256color"}}, true, false, false},
      {{{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(390)"}}, true, true, true},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7600"}}, true, true, true},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "4800"}}, true, false, false},
      {{{"TERM", "xterm-256color"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, false, true, false},  // TERM set wrong
      {{{"TERM", "tmux-256color"}}, false, true, false},
      {{{"TERM", "screen-256color"}, {"XTERM_VERSION", "XTerm(390)"}}, false, false, false},
      {{{"TERM", "xterm-256color"}, {"STY", "1234.pts-0"}}, false, false, false},
      {{{"TERM", "foot"}}, true, true, true},
      {{{"TERM", "linux"}}, true, false, false},
      {{{"TERM", "vt100"}}, false, false, false},
      {{}, false, false, false},
  };
  for (const Case& c : cases) {
    const TerminalFeatures f = terminal_features([&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    const std::string term = c.environment.count("TERM") ? c.environment.at("TERM") : "no TERM";
    EXPECT_EQ(f.erase_in_colour, c.erase) << term << " " << c.environment.size();
    EXPECT_EQ(f.repeat, c.repeat) << term << " " << c.environment.size();
    EXPECT_EQ(f.repeat_unicode, c.repeat_unicode) << term << " " << c.environment.size();
  }
}

// A line of box characters: repeated where the terminal repeats any character, written out where it repeats
// only ASCII.
TEST_F(RendererTest, RepeatsABoxLineOnlyWhereTheTerminalRepeatsAnyCharacter) {
  for (int col = 11; col <= 50; ++col) vm->cell(3, col) = console::Cell{0xCD, 7, 0, 0};  // ═
  std::string written_out;
  for (int i = 0; i < 40; ++i) written_out += "═";
  struct Case {
    TerminalFeatures features;
    std::string line;
  };
  const std::vector<Case> cases = {
      {TerminalFeatures{true, true, true}, "═\x1b[39b"},
      {TerminalFeatures{false, true, false}, written_out},
  };
  for (const Case& c : cases) {
    Renderer renderer(ColourDepth::rgb24, false, c.features);
    renderer.set_size(80, 25);
    const std::string drawn = renderer.update(*vm, true);
    EXPECT_TRUE(contains(drawn, "\x1b[38;2;170;170;170m" + c.line)) << drawn;
  }
}

}  // namespace
