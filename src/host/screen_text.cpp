#include "host/screen_text.h"

#include "console/cp437.h"

namespace host {

std::string screen_text(const console::VideoMemory& vm, const std::array<std::string, 256>* glyphs) {
  if (vm.mode != console::ScreenMode::text) return {};
  auto shows_ink = [&vm](const console::Cell& cell) {
    const bool blank = cell.code == ' ' || cell.code == 0 || cell.code == 0xFF;
    return !blank && console::ega_rgb(vm.palette[cell.fg & 15] & 63) != console::ega_rgb(vm.palette[cell.bg & 15] & 63);
  };
  std::string text;
  std::size_t kept = 0;  // the length of `text` up to its last row with something on it
  for (const auto& row : vm.cells) {
    int last = -1;
    for (int col = 0; col < console::text_cols; ++col) {
      if (shows_ink(row[col])) last = col;
    }
    for (int col = 0; col <= last; ++col)
      text += !shows_ink(row[col]) ? " "
              : glyphs != nullptr  ? (*glyphs)[row[col].code]
                                   : console::cp437_to_utf8(row[col].code);
    text += '\n';
    if (last >= 0) kept = text.size();
  }
  text.resize(kept);
  return text;
}

}  // namespace host
