#include "page_program.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "page_device.h"

// clang-format off
// The hand-over text the page started this module with ("" for a fresh start).
EM_JS(char*, page_handover, (), {
  const text = Module.veskHost.handover || "";
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
EM_JS(void, page_program_ended, (int status), { Module.veskHost.ended(status); });
// clang-format on

namespace web {

int run_program(ProgramEntry entry) {
  static PageDevice device;
  device.adopt_screen();
  char* text = page_handover();
  console::SharedValues shared = console::decode_handover(text).value_or(console::SharedValues{});
  std::free(text);
  console::Console con(device, shared);
  try {
    const int status = entry(con, {});
    page_program_ended(status);
    return status;
  } catch (const ChainStarted&) {
    return 0;  // the page starts the other program on this screen
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    page_program_ended(1);
    return 1;
  }
}

}  // namespace web
