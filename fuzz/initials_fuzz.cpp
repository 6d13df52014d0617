// The sign-on's initials check, driven through the lesson itself on the scripted
// device: whatever is typed, the lesson never fails, and the initials it keeps
// are two or more letters and blanks (one blank added to two), shown upper-cased
// in the field.
//
// Input: one key per byte. Printable ASCII is typed as it is; 0x0D is Enter,
// 0x08 Backspace; any other byte is Enter when even and an arrow key when odd.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/keys.h"
#include "supplement/section2_lessons.h"
#include "support/scripted_device.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& initials) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, initials.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::ScriptedDevice device;
  console::Console con(device);
  con.set_keyboard_flags(0xE0);  // Caps Lock and Num Lock on, as VESKTUT leaves them
  device.keypad('1');            // SIGN
  for (std::size_t i = 0; i < size && i < 200; ++i) {
    const std::uint8_t b = data[i];
    if (b >= 32 && b <= 126)
      device.keys(std::string(1, static_cast<char>(b)));
    else if (b == 8)
      device.key(console::key::backspace);
    else if (b == 13 || b % 2 == 0)
      device.key(console::key::enter);
    else
      device.key(console::key::extended(console::scan::left));
    if (i % 16 == 15) device.wait(4);  // the error messages run out
  }
  device.wait(5);
  try {
    supplement::run_sign_on(con);
  } catch (const testing_support::ScriptExhausted&) {
  } catch (const console::ConsoleError& e) {
    fail("a console operation failed in the sign-on", "error " + std::to_string(e.number()));
  }

  const std::string& initials = con.shared().trainee_initials;
  if (initials.empty()) return 0;
  if (initials.size() < 3) fail("kept initials shorter than two letters and a blank", initials);
  if (initials.find_first_not_of(" ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") != std::string::npos)
    fail("kept initials with a character other than a letter or blank", initials);
  return 0;
}
