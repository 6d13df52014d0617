// The entry lines and keypad practices of the lessons, driven by arbitrary keys
// on a watching scripted device: the password, the remarks screen, the phone
// message and section 4's initials never fail, never spin, and never leave the
// video memory out of its ranges.
//
// Input: a first byte choosing the lesson, then one key per byte: printable ASCII
// as typed, 0x08 Backspace, 0x0D Enter, 0x80-0x8A the keypad's 0-9 and ".", 0xF0
// a pause of four seconds (messages run out), any other byte an arrow key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "robustness/storm_device.h"
#include "supplement/section2_lessons.h"
#include "supplement/section3/lessons.h"
#include "supplement/section3/section3_screens.h"
#include "supplement/section4/lessons.h"
#include "supplement/section4/section4_screen.h"

namespace {

namespace s3 = supplement::section3;
namespace s4 = supplement::section4;
using console::key::enter;

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

void type(robustness::StormDevice& device, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size && i < 400; ++i) {
    const std::uint8_t b = data[i];
    if (b >= 32 && b <= 126)
      device.keys(std::string(1, static_cast<char>(b)));
    else if (b == 8)
      device.key(console::key::backspace);
    else if (b == 13)
      device.key(enter);
    else if (b >= 0x80 && b <= 0x8A)
      device.keypad("0123456789."[b - 0x80]);
    else if (b == 0xF0)
      device.wait(4);
    else
      device.key(console::key::extended(b % 2 ? console::scan::left : console::scan::up));
  }
  device.wait(5);
}

struct Lesson {
  const char* name;
  void (*to_entry)(robustness::StormDevice&);  // the keys that lead to the entry
  void (*run)(console::Console&);
};

const Lesson lessons[] = {
    {"password", [](robustness::StormDevice&) {}, [](console::Console& con) { supplement::run_password_entry(con); }},
    {"remarks screen",
     [](robustness::StormDevice& device) {
       for (int i = 0; i < 4; ++i) device.key(enter);
     },
     [](console::Console& con) {
       s3::ReportState state = s3::hourly_report("241756Z");
       s3::redraw_one_minute_screen(con, state);
       s3::remarks_screen_lesson(con, "TORNADO B07 TORNADO E12");
     }},
    {"phone message",
     [](robustness::StormDevice& device) {
       device.key(enter).keypad('3').keypad('5').keypad('2').key(enter).keypad('6');
     },
     [](console::Console& con) {
       s4::draw_section4_screen(con);
       s4::run_phone_lesson(con);
     }},
    {"section 4 initials",
     [](robustness::StormDevice& device) {
       for (int i = 0; i < 6; ++i) device.key(enter);
       device.keypad('9').keypad('9').keypad('9').keypad('5');
     },
     [](console::Console& con) {
       s4::SectionState state;
       s4::show_sensor_status_lesson(con, state);
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const Lesson& lesson = lessons[data[0] % std::size(lessons)];
  robustness::StormDevice device;
  console::Console con(device);
  con.set_keyboard_flags(0xE0);  // Caps Lock and Num Lock on, as the programs keep them
  lesson.to_entry(device);
  type(device, data + 1, size - 1);
  try {
    lesson.run(con);
  } catch (const testing_support::ScriptExhausted&) {
  } catch (const robustness::Spinning& spin) {
    fail(lesson.name, "a wait spins in " + spin.where);
  } catch (const console::ConsoleError& e) {
    fail(lesson.name, "a console operation failed: error " + std::to_string(e.number()));
  }
  const std::string insane = robustness::insane_video(device.video(), true);
  if (!device.fault.empty() || !insane.empty()) fail(lesson.name, device.fault.empty() ? insane : device.fault);
  return 0;
}
