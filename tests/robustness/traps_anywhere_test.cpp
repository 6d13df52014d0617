// The leaving function keys fire wherever the trainee is. Along the whole road,
// from the title to the closing screen, F2 is pressed half a second after each
// key (inside whatever that key set going: a pause, an animation, a prompt), and
// must bring back the main menu exactly as it is drawn on arrival, with the
// shared values kept; where it does not, it was pressed in a drawn lesson, which
// turns F2 off. F10, and F7 with a key for its closing screen, pressed the same
// way must end the program with the locks off.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "support/screen.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"

namespace {

using testing_support::ScriptedDevice;
namespace key = console::key;

struct Step {
  std::string key;
  bool keypad = false;
};

// Title, About, notes, section 1 with the sensor browser, and sections 2, 3 and 4
// each by "C", to the closing screen; as the end-to-end walk types it.
std::vector<Step> whole_road() {
  std::vector<Step> road;
  auto typed = [&](const std::string& text) {
    for (const char c : text) road.push_back({std::string(1, c)});
  };
  auto enters = [&](int n) { road.insert(road.end(), static_cast<std::size_t>(n), Step{key::enter}); };
  auto pad = [&](const std::string& digits) {
    for (const char c : digits) road.push_back({std::string(1, c), true});
  };
  const std::string down = key::extended(console::scan::down);
  typed(" "), enters(2), typed("1");
  enters(1), typed("s"), road.push_back({down}), road.push_back({down}), typed("\x1b"), enters(1), typed("x"),
      enters(4), typed("c");
  enters(13), pad("1"), typed("ab"), enters(1), typed("tolm"), enters(8), typed("c");
  enters(1), pad("8"), enters(2), pad("7"), enters(4), pad("1"), typed("y"), enters(3), pad("871"), typed("y");
  enters(2), typed(" "), enters(3), pad("83697"), enters(1), pad("4"), typed("y"), enters(1), pad("1"), enters(3);
  enters(1), pad("2"), enters(4), typed("clr   "), enters(1), pad("125"), enters(4), pad("9941"), enters(1), typed("c");
  enters(4), pad("458"), enters(6), pad("9995"), typed("ab"), enters(4), pad("1"), enters(2);
  pad("3964"), enters(1), pad("4"), enters(1), pad("27"), enters(1), pad("8");
  enters(2), pad("4"), typed("0700"), enters(2), pad("641"), pad("94"), enters(1), pad("322"), enters(1), pad("6"),
      pad("1");
  typed("e");
  return road;
}

// Seconds between two keys of the road: the trainee reads, and most pauses run out.
constexpr double reading_time = 20;

// Every how many keys a trap is tried: each, unless VESK_TRAP_STRIDE says otherwise;
// every third under AddressSanitizer, where a walk costs ten times as much.
std::size_t trap_stride() {
  if (const char* text = std::getenv("VESK_TRAP_STRIDE")) {
    const long n = std::strtol(text, nullptr, 10);
    if (n > 0) return static_cast<std::size_t>(n);
  }
#if defined(__SANITIZE_ADDRESS__)
  return 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return 3;
#endif
#endif
  return 1;
}

// The first `keys` steps of the road, `reading_time` apart, then `trap` half a second after the last
// and, with `then`, that key when the trap has had time to show its screen.
void script(ScriptedDevice& device, const std::vector<Step>& road, std::size_t keys, const std::string& trap,
            const std::string& then = {}) {
  for (std::size_t i = 0; i < keys; ++i) {
    device.wait(reading_time);
    if (road[i].keypad)
      device.keypad(road[i].key[0]);
    else
      device.key(road[i].key);
  }
  device.wait(0.5).key(trap).wait(8);
  if (!then.empty()) device.key(then).wait(8);
}

// "" when the screens look the same, else the first difference: the mode, the
// pointer, and every cell's character and attributes (a blank shows only its
// background). The palette is left out: section 2 changes two entries for good,
// as the terminal it imitates would keep them.
std::string difference(const console::VideoMemory& a, const console::VideoMemory& b) {
  if (a.mode != b.mode) return "screen mode";
  if (a.mouse.shown != b.mouse.shown) return "mouse pointer shown";
  for (int row = 1; row <= console::text_rows; ++row) {
    for (int col = 1; col <= console::text_cols; ++col) {
      const console::Cell& x = a.cell(row, col);
      const console::Cell& y = b.cell(row, col);
      const bool blank = x.code == ' ' || x.code == 0;
      if (x.code != y.code || x.bg != y.bg || (!blank && (x.fg != y.fg || x.blink != y.blink)))
        return "cell " + std::to_string(row) + "," + std::to_string(col) + ": " +
               testing_support::colours_at(a, row, col, 1) + " '" + testing_support::text_at(a, row, col, 1) +
               "' instead of " + testing_support::colours_at(b, row, col, 1) + " '" +
               testing_support::text_at(b, row, col, 1) + "'";
    }
  }
  return {};
}

// Notes the screen mode at the moment the program takes the last key of its script.
class TrapDevice : public ScriptedDevice {
 public:
  std::optional<console::InputEvent> take_event() override {
    auto event = ScriptedDevice::take_event();
    if (event && script_done_after_wait()) mode_at_last_key = video().mode;
    return event;
  }
  console::ScreenMode mode_at_last_key = console::ScreenMode::text;

 private:
  bool script_done_after_wait() { return ++taken == expected; }

 public:
  long taken = 0, expected = -1;
};

std::string palette_text(const console::VideoMemory& vm) {
  std::string out;
  for (const auto entry : vm.palette) out += std::to_string(entry) + " ";
  return out;
}

TEST(TrapsAnywhere, TheRoadReachesTheClosingScreen) {
  ScriptedDevice device;
  const std::vector<Step> road = whole_road();
  script(device, road, road.size(), key::function(4));  // F4 has no trap
  const auto result = testing_support::walk(device, "vesktut");
  EXPECT_EQ(result.programs, (std::vector<std::string>{"vesktut", "vesksup"}));
  EXPECT_TRUE(testing_support::shows(device.video(), 21, 27, "Press Any Key to Continue"));
}

TEST(TrapsAnywhere, F2GivesTheMainMenuAsDrawnOnArrivalWhereverItIsPressed) {
  ScriptedDevice reference;
  reference.wait(5);
  console::SharedValues menu;
  menu.section_number = 1;
  testing_support::walk(reference, "vesktut", menu);

  const std::vector<Step> road = whole_road();
  int returned = 0;
  std::vector<std::size_t> in_drawn_lessons;
  for (std::size_t keys = 0; keys <= road.size(); keys += trap_stride()) {
    SCOPED_TRACE("F2 half a second after key " + std::to_string(keys));
    TrapDevice device;
    device.expected = static_cast<long>(keys) + 1;  // F2 is the last key
    script(device, road, keys, key::function(2));
    const auto result = testing_support::walk(device, "vesktut");
    ASSERT_FALSE(result.ended) << testing_support::screen_dump(device.video());
    const std::string diff = difference(device.video(), reference.video());
    if (diff.empty()) {
      ++returned;
      EXPECT_EQ(result.programs.back(), "vesktut");
      if (keys > 40) {
        EXPECT_EQ(result.shared.trainee_initials, "AB ");  // signed on in section 2
      }
      continue;
    }
    // Not the main menu: only a drawn lesson (graphics mode) turns F2 off.
    EXPECT_EQ(device.mode_at_last_key, console::ScreenMode::graphics)
        << "not the main menu after F2 (" << diff << "):\n"
        << testing_support::screen_dump(device.video()) << "\npalette " << palette_text(device.video())
        << "\nexpected:\n"
        << testing_support::screen_dump(reference.video()) << "\npalette " << palette_text(reference.video());
    in_drawn_lessons.push_back(keys);
  }
  std::printf("F2 tried at %zu points of the road: the main menu %d times, %zu times in a drawn lesson\n",
              road.size() / trap_stride() + 1, returned, in_drawn_lessons.size());
  // F2 is off only in the drawn lessons of sections 1 and 2.
  EXPECT_LE(in_drawn_lessons.size() * 8, road.size() / trap_stride());
}

TEST(TrapsAnywhere, F10EndsTheProgramWithTheLocksOffWhereverItIsPressed) {
  const std::vector<Step> road = whole_road();
  for (std::size_t keys = 0; keys <= road.size(); keys += trap_stride()) {
    SCOPED_TRACE("F10 half a second after key " + std::to_string(keys));
    ScriptedDevice device;
    script(device, road, keys, key::function(10));
    const auto result = testing_support::walk(device, "vesktut");
    ASSERT_TRUE(result.ended) << testing_support::screen_dump(device.video());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(device.video().keyboard_flags, 0x80);
  }
}

TEST(TrapsAnywhere, F7EndsTheProgramThroughTheClosingScreenWhereverItIsPressed) {
  const std::vector<Step> road = whole_road();
  for (std::size_t keys = 0; keys <= road.size(); keys += trap_stride()) {
    SCOPED_TRACE("F7 half a second after key " + std::to_string(keys));
    ScriptedDevice device;
    script(device, road, keys, key::function(7), key::space);
    const auto result = testing_support::walk(device, "vesktut");
    ASSERT_TRUE(result.ended) << testing_support::screen_dump(device.video());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(device.video().keyboard_flags, 0x80);
  }
}

}  // namespace
