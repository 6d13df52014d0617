// The window host's input: any key press (scancode, key symbol, modifiers) and
// any character of text input becomes nothing or an event the console knows
// (a character, 0 with a scan code, a keypad digit, the quit request), and any
// window size and pointer position give a picture inside the window and a
// pointer on the screen's grid.
//
// Input: records of 16 bytes: scancode (2), key symbol (4), modifiers (2), then a
// window size of up to 16384x16384 and a pointer position in it or beyond (2 each).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/sdl/keys.h"
#include "host/sdl/letterbox.h"

namespace {

[[noreturn]] void fail(const char* what, long a, long b) {
  std::fprintf(stderr, "%s (%ld, %ld)\n", what, a, b);
  std::abort();
}

template <typename T>
T take(const std::uint8_t*& data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  data += sizeof value;
  return value;
}

void check_event(const std::optional<console::InputEvent>& event, long from) {
  if (!event) return;
  using Kind = console::InputEvent::Kind;
  switch (event->kind) {
    case Kind::key:
      if (event->code == 0 ? event->scan == 0 : event->code > 0x7E || event->scan != 0) fail("odd key", from, 0);
      return;
    case Kind::keypad:
      if (std::string("0123456789.").find(static_cast<char>(event->code)) == std::string::npos)
        fail("odd keypad key", from, event->code);
      return;
    case Kind::quit:
      return;
    case Kind::mouse:
      fail("a key gives a mouse event", from, 0);
  }
}

void check_window(int w, int h, int x, int y) {
  for (const auto aspect : {host::Aspect::four_by_three, host::Aspect::square}) {
    const host::sdl::Box box = host::sdl::letterbox(w, h, aspect);
    if (box.x < 0 || box.y < 0 || box.w < 0 || box.h < 0 || box.x + box.w > w || box.y + box.h > h)
      fail("the picture leaves the window", w, h);
    const host::sdl::PointerPosition at = host::sdl::pointer_at(box, x, y);
    if (at.x < 0 || at.x > 639 || at.y < 0 || at.y > 199) fail("the pointer leaves the screen", x, y);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const std::uint8_t* end = data + size / 16 * 16; data != end;) {
    const auto scancode = static_cast<SDL_Scancode>(take<std::uint16_t>(data) % SDL_NUM_SCANCODES);
    const auto sym = static_cast<SDL_Keycode>(take<std::int32_t>(data));
    const auto modifiers = take<std::uint16_t>(data);
    check_event(host::sdl::translate_key(scancode, sym, modifiers), sym);
    check_event(host::sdl::translate_text(static_cast<char>(sym & 0xFF)), sym & 0xFF);
    const int w = take<std::uint16_t>(data) % 16384 + 1, h = take<std::uint16_t>(data) % 16384 + 1;
    check_window(w, h, take<std::int16_t>(data), take<std::int16_t>(data));
  }
  return 0;
}
