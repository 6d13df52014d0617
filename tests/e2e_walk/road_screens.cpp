// Prints the screens a trainee sees on a road through the tutorial, as the
// programs draw them on the scripted device: one screen at each key, taken when
// the program takes that key after a minute of waiting, and the last screen.
// The end-to-end walk types the same keys into the real programs and compares.
//
// Input, one item a line: "start <UTC seconds>", optionally "reading <seconds>"
// (how long the trainee waits before each key, 60 unless given), then "key <hex
// bytes>" (a character, or 00 and a scan code) or "pad <digit>" (numeric keypad).
// Output per screen: "@@ <index> <mode> <pointer shown> <pointer x> <pointer y>", the 16 palette entries as EGA colour
// numbers, 25 rows of 80 characters (UTF-8), and 25 rows of 80 cells as three
// hex digits each: foreground, background, blink.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "support/screen.h"
#include "support/scripted_device.h"
#include "support/walk/walk.h"

namespace {

using testing_support::ScriptedDevice;

// Seconds the trainee waits before each key: more than any lesson's pauses and animations take.
double reading_time = 60;

void print_screen(int index, const console::VideoMemory& vm, double seconds) {
  std::printf("@@ %d %d %d %d %d %.1f\n", index, static_cast<int>(vm.mode), vm.mouse.shown, vm.mouse.x, vm.mouse.y,
              seconds);
  for (int i = 0; i < 16; ++i) std::printf("%d%c", vm.palette[i], i == 15 ? '\n' : ' ');
  for (int row = 1; row <= console::text_rows; ++row)
    std::printf("%s\n", testing_support::text_at(vm, row, 1, console::text_cols).c_str());
  for (int row = 1; row <= console::text_rows; ++row) {
    for (int col = 1; col <= console::text_cols; ++col) {
      const console::Cell& c = vm.cell(row, col);
      std::printf("%x%x%d", c.fg & 15, c.bg & 15, c.blink ? 1 : 0);
    }
    std::printf("\n");
  }
}

// Prints the screen whenever the program takes one of the road's keys.
class RoadDevice : public ScriptedDevice {
 public:
  explicit RoadDevice(console::TimePoint start) : ScriptedDevice(start), start(start) {}
  std::optional<console::InputEvent> take_event() override {
    auto event = ScriptedDevice::take_event();
    if (event) print_screen(taken++, video(), seconds());
    return event;
  }
  double seconds() { return std::chrono::duration<double>(now() - start).count(); }
  int taken = 0;
  console::TimePoint start;
};

}  // namespace

int main() {
  std::string line;
  std::optional<RoadDevice> device;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string what, value;
    in >> what >> value;
    if (what == "start") {
      device.emplace(console::TimePoint{std::chrono::seconds(std::stoll(value))});
    } else if (what == "reading") {
      reading_time = std::stod(value);
    } else if (what == "key" && device) {
      std::string key;
      for (std::size_t i = 0; i + 1 < value.size(); i += 2)
        key += static_cast<char>(std::stoi(value.substr(i, 2), nullptr, 16));
      device->wait(reading_time).key(key);
    } else if (what == "pad" && device && !value.empty()) {
      device->wait(reading_time).keypad(value[0]);
    } else {
      std::fprintf(stderr, "road_screens: cannot read \"%s\"\n", line.c_str());
      return 2;
    }
  }
  if (!device) return 2;
  device->wait(reading_time);
  const testing_support::WalkResult result = testing_support::walk(*device, "vesktut");
  print_screen(device->taken, device->video(), device->seconds());
  std::printf("@@ end %d %d\n", result.ended ? 1 : 0, result.status);
  return 0;
}
