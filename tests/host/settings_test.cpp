// The VESK_ settings read from the environment: accepted spellings, defaults, and values ignored with a reason.
#include "host/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using host::Settings;

TEST(Settings, ReadFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    Settings expected;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{{"VESK_MUTE", "1"}, {"VESK_NO_BLINK", "yes"}, {"VESK_FULLSCREEN", "ON"}, {"VESK_SCALE", "3"}},
       {.mute = true, .no_blink = true, .scale = 3, .fullscreen = true},
       {}},
      {{{"VESK_MUTE", "True"}, {"VESK_NO_BLINK", "0"}, {"VESK_FULLSCREEN", "off"}}, {.mute = true}, {}},
      {{{"VESK_MUTE", ""}, {"VESK_SCALE", ""}}, {}, {}},  // set but empty: as if unset
      {{{"VESK_SCALE", "1"}}, {.scale = 1}, {}},
      {{{"VESK_SCALE", "8"}}, {.scale = 8}, {}},
      {{{"VESK_SCALE", "0"}}, {}, {"VESK_SCALE=0 ignored: use a whole number from 1 to 8"}},
      {{{"VESK_SCALE", "9"}}, {}, {"VESK_SCALE=9 ignored: use a whole number from 1 to 8"}},
      {{{"VESK_SCALE", "2.5"}}, {}, {"VESK_SCALE=2.5 ignored: use a whole number from 1 to 8"}},
      {{{"VESK_SCALE", "-2"}}, {}, {"VESK_SCALE=-2 ignored: use a whole number from 1 to 8"}},
      {{{"VESK_SCALE", "2x"}}, {}, {"VESK_SCALE=2x ignored: use a whole number from 1 to 8"}},
      {{{"VESK_MUTE", "please"}, {"VESK_FULLSCREEN", "2"}},
       {},
       {"VESK_MUTE=please ignored: use 1 or 0", "VESK_FULLSCREEN=2 ignored: use 1 or 0"}},
      {{{"VESK_MUTE", "1"}, {"vesk_no_blink", "1"}, {"MUTE", "1"}}, {.mute = true}, {}},  // names are exact
      {{{"VESK_ASPECT", "square"}}, {.aspect = host::Aspect::square}, {}},
      {{{"VESK_ASPECT", "SQUARE"}}, {.aspect = host::Aspect::square}, {}},
      {{{"VESK_ASPECT", "4:3"}}, {}, {}},
      {{{"VESK_ASPECT", "16:9"}}, {}, {"VESK_ASPECT=16:9 ignored: use 4:3 or square"}},
      {{{"VESK_COLOURS", "256"}}, {.colours = "256"}, {}},
      {{{"VESK_COLOURS", "24bit"}}, {.colours = "24bit"}, {}},
      {{{"VESK_COLOURS", "8"}}, {}, {"VESK_COLOURS=8 ignored: use 24bit, 256 or 16"}},
      {{{"VESK_COLOURS", "mono"}}, {}, {"VESK_COLOURS=mono ignored: use 24bit, 256 or 16"}},
      // What a value holds beyond printable text is shown, not sent to the terminal.
      {{{"VESK_ASPECT", "\x1b]2;x\a\n\xff"}}, {}, {"VESK_ASPECT=\\x1B]2;x\\x07\\x0A\\xFF ignored: use 4:3 or square"}},
  };
  for (const auto& c : cases) {
    const auto read = host::read_settings([&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    std::string given;
    for (const auto& [name, value] : c.env) given += name + "=" + value + " ";
    EXPECT_EQ(read.settings, c.expected) << given;
    EXPECT_EQ(read.problems, c.problems) << given;
  }
}

}  // namespace
