// The characters in the locale's character set: as they are in UTF-8 and in a set that has them, else in the
// terminal's line drawing set where its entry has them, else as an ASCII look-alike; and the renderer switching
// the line drawing set on for them and off after them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "host/terminal/glyphs.h"
#include "host/terminal/renderer.h"

namespace {

using host::terminal::Glyphs;
using host::terminal::make_glyphs;

constexpr std::uint8_t double_horizontal = 0xCD, full_block = 0xDB, medium_shade = 0xB1, degree = 0xF8,
                       inverse_bullet = 0x08, e_acute = 0x82;

TEST(TerminalGlyphs, EachCharacterInTheCharacterSetOrDrawnOrLookedAlike) {
  const std::optional<host::terminal::TerminalEntry> xterm = host::terminal::look_up_terminal("xterm-256color");
  const std::optional<host::terminal::TerminalEntry> vt100 = host::terminal::look_up_terminal("vt100");
  const std::optional<host::terminal::TerminalEntry> vt220 = host::terminal::look_up_terminal("vt220");
  ASSERT_TRUE(xterm && vt100 && vt220);
  EXPECT_EQ(vt220->smacs, "\x1b(0") << "padding left in";
  struct Case {
    const char* codeset;
    const host::terminal::TerminalEntry* entry;
    std::uint8_t code;
    std::string text;
    bool drawn;
  };
  const Case cases[] = {
      {"UTF-8", &*xterm, double_horizontal, "═", false},
      {"utf8", nullptr, full_block, "█", false},
      {"ANSI_X3.4-1968", &*xterm, double_horizontal, "q", true},
      {"ANSI_X3.4-1968", &*xterm, medium_shade, "a", true},
      {"ANSI_X3.4-1968", &*xterm, full_block, "#", false},  // its set has no block
      {"ANSI_X3.4-1968", nullptr, double_horizontal, "=", false},
      {"ANSI_X3.4-1968", nullptr, inverse_bullet, "#", false},
      {"ANSI_X3.4-1968", nullptr, e_acute, "?", false},
      {"ANSI_X3.4-1968", nullptr, 'A', "A", false},
      {"ANSI_X3.4-1968", nullptr, 0, " ", false},
      {"ISO-8859-1", &*xterm, degree, "\xB0", false},  // the set has it
      {"ISO-8859-1", &*xterm, e_acute, "\xE9", false},
      {"ISO-8859-1", &*xterm, double_horizontal, "q", true},
  };
  for (const Case& c : cases) {
    const Glyphs glyphs = make_glyphs(c.codeset, c.entry);
    EXPECT_EQ(glyphs.text[c.code], c.text) << c.codeset << " " << int(c.code);
    EXPECT_EQ(glyphs.line_drawing[c.code], c.drawn) << c.codeset << " " << int(c.code);
  }
  for (const char* codeset : {"ANSI_X3.4-1968", "ISO-8859-1"}) {
    const Glyphs glyphs = make_glyphs(codeset, &*vt100);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(glyphs.text[code].size(), 1U) << codeset << " " << code;
  }
}

// The line drawing set on for a run of lines, off for a letter between them, and off at the end of every update
// (nothing written later, the shell's own included, comes out in line drawing).
TEST(TerminalGlyphs, RendererSwitchesTheLineDrawingSetOnlyAroundIt) {
  const std::optional<host::terminal::TerminalEntry> xterm = host::terminal::look_up_terminal("xterm-256color");
  ASSERT_TRUE(xterm);
  const Glyphs glyphs = make_glyphs("ANSI_X3.4-1968", &*xterm);
  auto vm = std::make_unique<console::VideoMemory>();
  host::terminal::Renderer renderer(host::terminal::ColourDepth::ansi16, false, {}, &glyphs);
  renderer.update(*vm, true);
  for (int col = 1; col <= 3; ++col) vm->cell(2, col) = console::Cell{double_horizontal, 7, 0, 0};
  vm->cell(2, 4) = console::Cell{'A', 7, 0, 0};
  vm->cell(2, 5) = console::Cell{double_horizontal, 7, 0, 0};
  const std::string out = renderer.update(*vm, true);
  EXPECT_NE(out.find("\x1b(0qqq\x1b(BA\x1b(0q\x1b(B"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("\x1b(B")) << out;
}

}  // namespace
