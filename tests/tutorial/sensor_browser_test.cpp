// The sensor specifications browser: its list, its pages and the keys that move
// through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "support/screen.h"
#include "support/scripted_device.h"
#include "tutorial/section1.h"

namespace {

using console::key::extended;
using testing_support::ScriptedDevice;
using testing_support::ScriptExhausted;
using testing_support::shows;
namespace scan = console::scan;

// Plays scripted keys into tutorial::run_sensor_browser and then reads the screen it left in video
// memory. The browser returns only on Esc, so a script without one runs dry inside it and ends in
// ScriptExhausted, which most tests expect as the normal end of a run. The headings table and
// highlighted() both count list positions from 1 to 10, so one number ties together the title lit
// on the left and the page drawn on the right.
struct Heading {
  const char* text;
  int column;
};

// The page headings in list order and the columns at which they stand centred on 60.
const Heading headings[] = {
    {"Wind Sensor", 54},
    {"Visibility Sensor", 52},
    {"Precipitation Identifier", 48},
    {"Obscurations", 54},
    {"Ceilometer", 55},
    {"Temperature/Dewpoint", 50},
    {"Pressure Sensor", 52},
    {"Liquid Precipitation", 50},
    {"Freezing Rain Sensor", 50},
    {"Lightning (Thunderstorm) Sensor", 44},
};

// The list position shown white on blue; 0 unless exactly one title is and the others are black on grey.
int highlighted(const console::VideoMemory& vm) {
  int found = 0;
  for (int i = 1; i <= 10; ++i) {
    // Titles stand on every second row, position 1 on row 3 and position 10 on row 21. Only the
    // first cell of each is sampled, so the colours of the rest of a title are not looked at here.
    const auto& cell = vm.cell(2 * i + 1, 3);
    if (cell.fg == 15 && cell.bg == 1) {
      // A second lit title gives 0, which no expected position equals, so a highlight left behind
      // on the old title fails the test.
      if (found) return 0;
      found = i;
    } else if (cell.fg != 0 || cell.bg != 7) {
      return 0;
    }
  }
  return found;
}

// The device and its screen live for the whole test, so a test can add keys and call browse()
// again. Each call starts the browser afresh on the first title.
class SensorBrowser : public ::testing::Test {
 protected:
  // The same flags that a fresh start of the whole program sets; here the browser runs without
  // that start-up.
  SensorBrowser() { con.set_keyboard_flags(0xE0); }

  // Runs the browser over the script; true when it returned (Esc), false when the script ran out.
  bool browse() {
    try {
      tutorial::run_sensor_browser(con);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }

  console::VideoMemory& vm() { return dev.video(); }
  ScriptedDevice dev;
  // Must stay declared after dev, because members are built in this order and the console is built
  // on the device.
  console::Console con{dev};
};

TEST_F(SensorBrowser, EntryShowsTheListTheHelpLineAndTheWindPage) {
  EXPECT_FALSE(browse());
  const auto& v = vm();
  EXPECT_TRUE(shows(v, 23, 3, "Use the arrow keys to view a sensor's specifications; Press <ESC> to exit.", 15, 0));
  EXPECT_EQ(testing_support::row_text(v, 24), "");
  EXPECT_TRUE(shows(v, 3, 3, "            Wind            ", 15, 1));
  EXPECT_TRUE(shows(v, 7, 3, "Precipitation Identification", 0, 7));
  EXPECT_TRUE(shows(v, 21, 3, "        Thunderstorm        ", 0, 7));
  EXPECT_EQ(highlighted(vm()), 1);
  EXPECT_TRUE(shows(v, 4, 54, "Wind Sensor", 15, 0));
  EXPECT_TRUE(shows(v, 6, 40, "Speed:", 9, 0));
  EXPECT_TRUE(shows(v, 6, 46, " 0 - 125 kts", 15, 0));
  EXPECT_TRUE(shows(v, 8, 40, "Accuracy ±2 kts or 5%", 15, 0));
  EXPECT_TRUE(shows(v, 10, 40, "Direction:", 9, 0));
  EXPECT_TRUE(shows(v, 13, 40, "Threshhold = 5 kts", 15, 0));
  // The texts above are written with the characters themselves; these two checks pin the code page
  // 437 codes that the cells must hold. "Accuracy " takes nine cells from column 40, which puts
  // the sign in column 49.
  EXPECT_EQ(v.cell(8, 49).code, 0xF1);   // ±
  EXPECT_EQ(v.cell(10, 58).code, 0xF8);  // °
}

TEST_F(SensorBrowser, EveryPageHasItsHeadingCentredAndItsTitleHighlighted) {
  for (int page = 1; page <= 10; ++page) {
    SCOPED_TRACE(page);
    ScriptedDevice device;
    console::Console c(device);
    // Page n takes n - 1 presses of Down from the first, so page 1 is checked with no key at all.
    for (int i = 1; i < page; ++i) device.key(extended(scan::down));
    try {
      tutorial::run_sensor_browser(c);
    } catch (const ScriptExhausted&) {
    }
    const Heading& h = headings[page - 1];
    // The cells left of the heading must be blank because headings differ in length.
    // "Precipitation Identifier" starts at column 48 and the next one, "Obscurations", at 54, so
    // without clearing, "Precip" would stay in front of it.
    EXPECT_TRUE(shows(device.video(), 4, 35, std::string(static_cast<std::size_t>(h.column - 35), ' '), 0, 0));
    EXPECT_TRUE(shows(device.video(), 4, h.column, h.text, 15, 0));
    EXPECT_EQ(highlighted(device.video()), page);
  }
}

TEST_F(SensorBrowser, LabelsAndSpecialCharactersOfThePages) {
  dev.key(extended(scan::up));  // Thunderstorm, the tenth
  EXPECT_FALSE(browse());
  const auto& v = vm();
  EXPECT_TRUE(shows(v, 11, 38, "Criteria:", 12, 0));
  EXPECT_TRUE(shows(v, 11, 47, " 2 CG strikes ≤ 5 miles or", 15, 0));
  EXPECT_EQ(v.cell(11, 61).code, 0xF3);  // ≤
  EXPECT_TRUE(shows(v, 20, 38, "lightning data via ALDARS (A", 15, 0));
  EXPECT_TRUE(shows(v, 20, 66, "utomated", 14, 0));
  EXPECT_TRUE(shows(v, 21, 38, "Lightning Detection And Reporting System).", -1, 0));
  // Each pair is foreground then background in hex: f0 is 15 on 0, e0 is 14 on 0. The L in column
  // 38 is white, the nine cells of "ightning " are yellow, and the D in column 48 is white again,
  // so the initials stand out.
  EXPECT_EQ(testing_support::colours_at(v, 21, 38, 12), "f0 e0 e0 e0 e0 e0 e0 e0 e0 e0 f0 e0");
  // Columns 76 to 80: the "em" of System in yellow, the closing bracket and full stop in white,
  // then one cell past the end of the text.
  EXPECT_EQ(testing_support::colours_at(v, 21, 76, 5), "e0 e0 f0 f0 00");

  for (int i = 0; i < 5; ++i) dev.key(extended(scan::up));
  EXPECT_FALSE(browse());  // the browser starts again on the first; five up is the sixth, Temperature/Dewpoint
  EXPECT_TRUE(shows(v, 4, 50, "Temperature/Dewpoint", 15, 0));
  EXPECT_TRUE(shows(v, 15, 40, "Note:", 12, 0));
  EXPECT_TRUE(shows(v, 15, 45, " VESK does not report a dew", 15, 0));
  EXPECT_TRUE(shows(v, 7, 40, "Accuracy  -58°F to 122°F  ±1°F", 15, 0));
}

TEST_F(SensorBrowser, MovingKeysWrapAtBothEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<char> keypad;
    int position;
  };
  // Ten presses of Down are needed to wrap: nine reach the tenth title and the last returns to the
  // first. The final case goes 1, 2, 3 and back to 2.
  const Case cases[] = {
      {"Up from the first", {extended(scan::up)}, {}, 10},
      {"Shift+Tab from the first", {extended(scan::shift_tab)}, {}, 10},
      {"8 from the first", {"8"}, {}, 10},
      {"keypad 8 from the first", {}, {'8'}, 10},
      {"Down", {extended(scan::down)}, {}, 2},
      {"Tab", {console::key::tab}, {}, 2},
      {"2", {"2"}, {}, 2},
      {"keypad 2", {}, {'2'}, 2},
      {"Down from the tenth", std::vector<std::string>(10, extended(scan::down)), {}, 1},
      {"Tab and Shift+Tab", {console::key::tab, console::key::tab, extended(scan::shift_tab)}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDevice device;
    console::Console con2(device);
    con2.set_keyboard_flags(0xE0);
    // All of keys goes in before any of keypad, so a case that filled both would not interleave
    // them.
    for (const auto& k : c.keys) device.key(k);
    for (const char k : c.keypad) device.keypad(k);
    try {
      tutorial::run_sensor_browser(con2);
    } catch (const ScriptExhausted&) {
    }
    const auto& v = device.video();
    const Heading& h = headings[c.position - 1];
    EXPECT_TRUE(shows(v, 4, h.column, h.text, 15, 0));
    EXPECT_EQ(v.cell(2 * c.position + 1, 3).bg, 1);
  }
}

TEST_F(SensorBrowser, OtherKeysChangeNothing) {
  // A run with no keys gives the reference screen for the comparison below.
  ScriptedDevice untouched;
  console::Console reference(untouched);
  EXPECT_THROW(tutorial::run_sensor_browser(reference), ScriptExhausted);

  for (const auto& k : {extended(scan::left), extended(scan::right), console::key::enter, extended(scan::page_up),
                        extended(scan::page_down), std::string("x"), std::string("5")})
    dev.key(k);
  EXPECT_FALSE(browse());
  // Shows that the browser really took every key; otherwise an unchanged screen could just mean
  // that keys were still waiting.
  EXPECT_TRUE(dev.script_done());
  EXPECT_EQ(highlighted(vm()), 1);
  // Treats the 25 rows of 80 cells as one run of 2000, so the whole screen is compared, both list
  // and page.
  EXPECT_TRUE(std::equal(&vm().cells[0][0], &vm().cells[0][0] + 25 * 80, &untouched.video().cells[0][0]))
      << testing_support::screen_dump(vm());
}

TEST_F(SensorBrowser, EscLeavesFromAnyPosition) {
  dev.key(console::key::escape);
  EXPECT_TRUE(browse());
  // A second run on the same device: three Downs lead from the first title to the fourth, then
  // Esc.
  dev.key(extended(scan::down)).key(extended(scan::down)).key(extended(scan::down)).key(console::key::escape);
  EXPECT_TRUE(browse());
  EXPECT_TRUE(dev.script_done());
  EXPECT_TRUE(shows(vm(), 4, 54, "Obscurations", 15, 0));  // the screen stays as the last page left it
}

TEST_F(SensorBrowser, ALongerPageLeavesNothingOnAShorterOne) {
  // Obscurations starts at column 35 and runs to column 76; the ceilometer has three short lines.
  for (int i = 0; i < 4; ++i) dev.key(extended(scan::down));
  EXPECT_FALSE(browse());
  const auto& v = vm();
  EXPECT_TRUE(shows(v, 4, 55, "Ceilometer", 15, 0));
  // The five leading blanks cover columns 35 to 39, where only the wider Obscurations page writes.
  // The foreground is given as -1 because blanks and label need not share one.
  EXPECT_TRUE(shows(v, 6, 35, "     Height:", -1, 0));
  for (int row = 9; row <= 21; ++row) {
    SCOPED_TRACE(row);
    // 46 blanks from column 35 reach the right edge at column 80.
    EXPECT_TRUE(shows(v, row, 35, std::string(46, ' '), 0, 0));
  }
  EXPECT_EQ(highlighted(vm()), 5);
}

}  // namespace
