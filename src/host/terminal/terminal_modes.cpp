#include "host/terminal/terminal_modes.h"

#include <string_view>

#include "console/console.h"

namespace host::terminal {

namespace {

// Disambiguated keys (1), the shifted key reported (4) and every key as a sequence (8): the letters then come
// as the key and Shift, untouched by the terminal's own Caps Lock.
constexpr const char* protocol_push = "\x1b[>13u";
constexpr const char* protocol_pop = "\x1b[<u";

}  // namespace

std::string identity_queries(const char* term, bool palette) {
  const bool linux_console = term != nullptr && std::string_view(term).starts_with("linux");
  std::string out = linux_console ? "\x1b[?u" : "\x1b[>0q\x1b[?u";
  for (int index = 0; palette && index < 16; ++index) out += "\x1b]4;" + std::to_string(index) + ";?\x1b\\";
  return out + "\x1b[c";
}

std::string modify_other_keys_query() { return "\x1b[?4m\x1b[c"; }

std::string enter_sequence() { return "\x1b[22;0t\x1b[?1049h\x1b[?7l\x1b[?1l\x1b>\x1b[?25l\x1b[0m\x1b[2J"; }

std::string key_reports_on(KeyReports reports) {
  switch (reports) {
    case KeyReports::protocol:
      return protocol_push;
    case KeyReports::modify_other_keys:
      return "\x1b[>4;2m";
    case KeyReports::plain:
      break;
  }
  return {};
}

std::string leave_sequence(KeyReports reports, int modify_level) {
  std::string out;
  if (reports == KeyReports::protocol) out += protocol_pop;
  if (reports == KeyReports::modify_other_keys) out += "\x1b[>4;" + std::to_string(modify_level) + "m";
  out += "\x1b[0m\x1b[H\x1b[2J\x1b[?1003l\x1b[?1006l\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l\x1b[23;0t";
  return out;
}

std::string title_sequence(std::uint8_t keyboard_flags) {
  std::string title = "VESK Tutorial";
  const bool caps = (keyboard_flags & console::keyboard_flag::caps_lock) != 0;
  const bool num = (keyboard_flags & console::keyboard_flag::num_lock) != 0;
  if (caps || num) title += " -";
  if (caps) title += " CAPS";
  if (num) title += " NUM";
  return "\x1b]2;" + title + "\x1b\\";
}

}  // namespace host::terminal
