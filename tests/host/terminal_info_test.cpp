// The terminal types as the system's terminal database describes them: which are refused, and the colours
// each gets with and without COLORTERM.
#include "host/terminal/terminal_info.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/terminal/renderer.h"

namespace {

using host::terminal::ColourDepth;

TEST(TerminalTypes, RefusedOrColours) {
  struct Case {
    const char* term;
    std::optional<ColourDepth> plain, truecolor;  // nullopt: refused
  };
  constexpr auto refused = std::nullopt;
  for (const Case& c : {
           Case{nullptr, refused, refused},
           Case{"", refused, refused},
           Case{"dumb", refused, refused},
           Case{"unknown", refused, refused},
           Case{"unknown-xyz", refused, refused},
           Case{"vt100", ColourDepth::monochrome, ColourDepth::monochrome},
           Case{"linux", ColourDepth::ansi8, ColourDepth::rgb24},
           Case{"screen", ColourDepth::ansi8, ColourDepth::rgb24},
           Case{"xterm", ColourDepth::ansi8, ColourDepth::rgb24},
           Case{"xterm-16color", ColourDepth::ansi16, ColourDepth::rgb24},
           Case{"tmux-256color", ColourDepth::indexed256, ColourDepth::rgb24},
           Case{"xterm-256color", ColourDepth::indexed256, ColourDepth::rgb24},
           Case{"xterm-direct", ColourDepth::rgb24, ColourDepth::rgb24},
       }) {
    const char* name = c.term ? c.term : "(unset)";
    const std::optional<host::terminal::TerminalEntry> entry = host::terminal::look_up_terminal(c.term);
    const bool usable = entry && entry->places_text;
    ASSERT_EQ(usable, c.plain.has_value()) << name;
    if (!usable) continue;
    EXPECT_EQ(host::terminal::choose_colour_depth(nullptr, nullptr, *entry), *c.plain) << name;
    EXPECT_EQ(host::terminal::choose_colour_depth(nullptr, "truecolor", *entry), *c.truecolor) << name;
  }
}

}  // namespace
