// The terminal input parser never crashes, consumes everything once input has
// settled, gives only events the console can take, and gives the same events
// however the bytes are split across reads (the host keeps an unfinished
// sequence and passes it in again with the next read). A palette colour it picks
// out is one of the 16, and its colour, where it reads as one, fits 24 bits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/input_parser.h"
#include "host/terminal/renderer_painter.h"

namespace {

using console::InputEvent;
using host::terminal::parse_input;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool same(const InputEvent& a, const InputEvent& b) {
  return a.kind == b.kind && a.code == b.code && a.scan == b.scan && a.buttons == b.buttons && a.x == b.x && a.y == b.y;
}

void check_event(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::key:
      if (e.code == 0 && e.scan == 0) fail("key event with neither a character nor a scan code");
      if (e.code != 0 && e.scan != 0) fail("key event with both a character and a scan code");
      if (e.code >= 0x80) fail("key event with a character beyond ASCII");
      break;
    case InputEvent::Kind::keypad:
      if (!((e.code >= '0' && e.code <= '9') || e.code == '.')) fail("keypad event with a key the keypad lacks");
      break;
    case InputEvent::Kind::mouse:
      if (e.x > 639 || e.y > 199 || e.buttons > 3) fail("mouse event outside the pointer grid");
      break;
    case InputEvent::Kind::quit:
      break;
    default:
      fail("event of no known kind");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the rest is cut into reads.
  const std::size_t cut = data[0] % 8 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const auto whole = parse_input(bytes, true);
  if (whole.used != bytes.size()) fail("settled input left bytes unconsumed");
  for (const InputEvent& e : whole.events) check_event(e);
  for (const host::terminal::TerminalReply& reply : whole.replies) {
    if (reply.kind != host::terminal::TerminalReply::Kind::palette_colour) continue;
    if (reply.value < 0 || reply.value > 15) fail("a palette entry beyond the 16");
    const auto rgb = host::terminal::palette_rgb(reply.text);
    if (rgb && *rgb > 0xFFFFFF) fail("a palette colour beyond 24 bits");
  }

  const auto unsettled = parse_input(bytes, false);
  if (unsettled.used > bytes.size()) fail("used more bytes than given");

  // The same bytes in reads of `cut` bytes, the unfinished rest carried over.
  std::vector<InputEvent> events;
  std::string pending;
  for (std::size_t at = 0; at < bytes.size(); at += cut) {
    pending.append(bytes.substr(at, cut));
    const auto part = parse_input(pending, false);
    if (part.used > pending.size()) fail("used more bytes than given");
    events.insert(events.end(), part.events.begin(), part.events.end());
    pending.erase(0, part.used);
  }
  const auto last = parse_input(pending, true);
  events.insert(events.end(), last.events.begin(), last.events.end());

  if (events.size() != whole.events.size()) fail("split reads give a different number of events");
  for (std::size_t i = 0; i < events.size(); ++i)
    if (!same(events[i], whole.events[i])) fail("split reads give different events");
  return 0;
}
