// Key storms: each section under a long run of random keys from a fixed seed,
// with pauses between them so the lessons' waits and animations run out.
//
// Whatever the keys do, the programs may only end in their planned ways (exit
// status 0), hand over to one another, or wait for more keys; the screen stays
// within its ranges and no wait spins. Afterwards the trainee's own walk through
// the section, entered from the main menu with the shared values the storm left,
// still reaches the end of the section.
//
// VESK_STORM_KEYS sets the number of keys per section (100000 unless set; the
// sanitizer build uses fewer, as each key costs far more there).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/keys.h"
#include "storm_device.h"
#include "supplement/section2_fixture.h"
#include "supplement/section3/section3_script.h"
#include "supplement/section4/section4_script.h"
#include "support/screen.h"
#include "support/walk/walk.h"
#include "tutorial/section1_fixture.h"

namespace {

using robustness::StormDevice;
using testing_support::ScriptedDevice;
namespace key = console::key;
namespace scan = console::scan;

long storm_keys() {
  if (const char* text = std::getenv("VESK_STORM_KEYS")) {
    const long n = std::strtol(text, nullptr, 10);
    if (n > 0) return n;
  }
  return 100'000;
}

// Aborts the test program when the device has not been called for a long time:
// a loop that neither waits nor asks the time would otherwise hang the suite.
class Watchdog {
 public:
  explicit Watchdog(const std::atomic<std::uint64_t>& calls) : calls_(calls), thread_([this] { watch(); }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }

 private:
  void watch() {
    std::uint64_t seen = calls_.load();
    auto last_change = std::chrono::steady_clock::now();
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const std::uint64_t now_seen = calls_.load();
      if (now_seen != seen) {
        seen = now_seen;
        last_change = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - last_change > std::chrono::seconds(30)) {
        std::fprintf(stderr, "key storm: the program made no device call for 30 s (a loop that never waits)\n");
        std::abort();
      }
    }
  }
  const std::atomic<std::uint64_t>& calls_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// The keys a trainee (or a cat) can press, without the traps that leave: F2, F7,
// F10 and closing the window are left out; F11 is off outside the title screen.
std::vector<std::string> storm_alphabet() {
  std::vector<std::string> keys;
  for (char c = 'a'; c <= 'z'; ++c) {
    keys.emplace_back(1, c);
    keys.emplace_back(1, static_cast<char>(c - 'a' + 'A'));
  }
  for (char c = '0'; c <= '9'; ++c) keys.emplace_back(1, c);
  for (const std::string& k : {key::enter, key::enter, key::enter, key::backspace, key::escape, key::tab, key::space,
                               key::space, std::string(".")})
    keys.push_back(k);
  for (const std::uint8_t s : {scan::up, scan::down, scan::left, scan::right, scan::home, scan::end, scan::page_up,
                               scan::page_down, scan::insert, scan::del, scan::shift_tab, scan::keypad_centre})
    keys.push_back(key::extended(s));
  for (const int f : {1, 3, 4, 5, 6, 8, 9, 11, 12}) keys.push_back(key::function(f));
  return keys;
}

// What the lessons ask the trainee to type, now and then among the random keys,
// so that the storm gets past the password and the entries into the later lessons.
// Each word is typed after an Enter that ends whatever entry the storm began.
// CLR must blank the whole 47-column sky field, which a rejected entry may have filled.
const std::string words[] = {"tolm\r", "abc\r", "clr" + std::string(47, ' ') + "\r", "y\r", "ab\r"};

// `count` random keys (keypad digits among them), a wait after about one key in
// twelve and a longer one now and then, a rare mouse click, and a rare word of
// the lessons (its keys count among the `count`).
void script_storm(ScriptedDevice& device, long count, std::uint32_t seed) {
  const std::vector<std::string> alphabet = storm_alphabet();
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_real_distribution<double> short_wait(0.05, 3.0);
  std::uniform_real_distribution<double> long_wait(5.0, 40.0);
  const char keypad_keys[] = "0123456789.";
  for (long i = 0; i < count; ++i) {
    const int roll = percent(random);
    if (roll < 18) {
      device.keypad(keypad_keys[random() % 11]);
    } else if (roll == 18 && percent(random) < 60) {
      const std::string word = "\r" + words[random() % std::size(words)];
      device.keys(word);
      i += static_cast<long>(word.size()) - 1;
    } else if (roll == 19 && percent(random) < 50) {
      device.mouse(static_cast<int>(random() % 640), static_cast<int>(random() % 200), static_cast<int>(random() % 4));
      --i;  // a click is not one of the keys
    } else {
      device.key(alphabet[pick(random)]);
    }
    const int pause_roll = percent(random);
    if (pause_roll < 8)
      device.wait(short_wait(random));
    else if (pause_roll == 8 && percent(random) < 10)
      device.wait(long_wait(random));
  }
  device.wait(2);
}

struct StormReport {
  long keys = 0;
  int restarts = 0;    // planned ends of the program, after which the storm went on from the section's start
  int hand_overs = 0;  // chain_to between the programs
  double virtual_hours = 0;
};

// Runs the storm through `program` started with `start`; every planned end of
// the program starts it again the same way until the script has run out.
StormReport run_storm(StormDevice& device, const std::string& program, console::SharedValues& shared) {
  StormReport report;
  const auto began = device.now();
  Watchdog watchdog(device.calls);
  const std::int16_t section = shared.section_number;
  while (!device.script_done()) {
    device.video().keyboard_flags = 0xE0;  // as VESKTUT leaves them
    testing_support::WalkResult result;
    try {
      result = testing_support::walk(device, program, shared);
    } catch (const robustness::Spinning& spin) {
      ADD_FAILURE() << "a wait spins without the clock moving or input taken (in " << spin.where << ")\n"
                    << testing_support::screen_dump(device.video());
      break;
    }
    report.hand_overs += static_cast<int>(result.programs.size()) - 1;
    shared = result.shared;
    EXPECT_TRUE(device.fault.empty()) << device.fault << "\n" << testing_support::screen_dump(device.video());
    EXPECT_EQ(robustness::insane_video(device.video(), true), "");
    if (!result.ended) break;  // the script ran out
    EXPECT_EQ(result.status, 0) << "the program ended in its error trap:\n"
                                << testing_support::screen_dump(device.video());
    if (result.status != 0 || !device.fault.empty()) break;
    ++report.restarts;
    shared.section_number = section;
  }
  EXPECT_TRUE(device.script_done()) << "the storm stopped early";
  report.keys = device.keys_taken;
  report.virtual_hours = std::chrono::duration<double>(device.now() - began).count() / 3600;
  return report;
}

void print(const char* section, const StormReport& r) {
  std::printf("key storm %s: %ld keys taken, %d planned ends, %d hand-overs, %.1f virtual hours\n", section, r.keys,
              r.restarts, r.hand_overs, r.virtual_hours);
  ::testing::Test::RecordProperty("storm_keys", std::to_string(r.keys));
}

// The walk after a storm starts from the main menu (section number 1) with the shared values the storm left.
testing_support::WalkResult walk_from_main_menu(ScriptedDevice& device, console::SharedValues shared) {
  shared.section_number = 1;
  return testing_support::walk(device, "vesktut", shared);
}

// Section 2's keys, from the main menu to its closing choice, as its own walk test types them.
void script_section2(ScriptedDevice& d) {
  using namespace section2_testing;
  d.keys("2").wait(3);
  d.keys("\r").wait(scroll_time).keys("\r\r\r\r").wait(scroll_time);
  d.keys(std::string(enters_in_tour, '\r')).keypad('1').keys("ab\r").keys("tolm\r");
  d.keys(std::string(enters_to_closing_choice, '\r'));
}

void expect_back_at_main_menu(const testing_support::WalkResult& result, ScriptedDevice& device) {
  EXPECT_EQ(result.programs, (std::vector<std::string>{"vesktut", "vesksup", "vesktut"}))
      << testing_support::screen_dump(device.video());
  EXPECT_EQ(result.shared.section_number, 1);
  EXPECT_TRUE(testing_support::shows(device.video(), 3, 30, "The VESK tutorial main menu "));
}

TEST(KeyStorm, MainMenuAndSection1) {
  StormDevice device;
  console::SharedValues shared;
  shared.section_number = 1;
  script_storm(device, storm_keys(), 1);
  const StormReport report = run_storm(device, "vesktut", shared);
  print("main menu and section 1", report);
  EXPECT_GE(report.keys, storm_keys());

  // Section 1 from the main menu, to its "C" into section 2.
  device.wait(1).keys("1");
  for (const auto& k : section1_testing::moves_on) device.wait(section1_testing::plenty).key(k);
  device.wait(section1_testing::plenty).keys("c").wait(1);
  const auto result = walk_from_main_menu(device, shared);
  ASSERT_GE(result.programs.size(), 2u) << testing_support::screen_dump(device.video());
  EXPECT_EQ(result.programs[1], "vesksup");
  EXPECT_EQ(result.shared.section_number, 2);
}

TEST(KeyStorm, Section2) {
  StormDevice device;
  console::SharedValues shared;
  shared.section_number = 2;
  script_storm(device, storm_keys(), 2);
  const StormReport report = run_storm(device, "vesksup", shared);
  print("section 2", report);
  EXPECT_GE(report.keys, storm_keys());

  script_section2(device);
  device.keys("m").wait(3);
  const auto result = walk_from_main_menu(device, shared);
  expect_back_at_main_menu(result, device);
  EXPECT_EQ(result.shared.trainee_initials, "AB ");
}

TEST(KeyStorm, Section3) {
  StormDevice device;
  console::SharedValues shared;
  shared.section_number = 3;
  script_storm(device, storm_keys(), 3);
  const StormReport report = run_storm(device, "vesksup", shared);
  print("section 3", report);
  EXPECT_GE(report.keys, storm_keys());

  device.keys("3");
  section3_script::whole_section(device);
  device.keys("m").wait(3);
  const auto result = walk_from_main_menu(device, shared);
  expect_back_at_main_menu(result, device);
  // The minutes of the event come from the clock, which the storm moved on.
  EXPECT_TRUE(result.shared.tornadic_begin_remark.starts_with("TORNADO B")) << result.shared.tornadic_begin_remark;
  EXPECT_TRUE(result.shared.tornadic_end_remark.starts_with("TORNADO E")) << result.shared.tornadic_end_remark;
}

TEST(KeyStorm, Section4) {
  StormDevice device;
  console::SharedValues shared;
  shared.section_number = 4;
  script_storm(device, storm_keys(), 4);
  const StormReport report = run_storm(device, "vesksup", shared);
  print("section 4", report);
  EXPECT_GE(report.keys, storm_keys());

  // An archive time two local hours back from where the storm left the clock
  // (local standard time is six hours behind UTC).
  const std::time_t t = std::chrono::system_clock::to_time_t(device.now() - std::chrono::hours(8));
  std::tm parts{};
  gmtime_r(&t, &parts);
  char time[5];
  std::snprintf(time, sizeof time, "%02d00", parts.tm_hour);
  device.wait(0.5).keys("4").wait(3);
  section4_script::whole_section(device, time);
  device.keys("m").wait(3);
  const auto result = walk_from_main_menu(device, shared);
  expect_back_at_main_menu(result, device);
}

}  // namespace
