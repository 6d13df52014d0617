#include "host/terminal/terminal_modes.h"

#include <string_view>

#include "console/console.h"

namespace host::terminal {

namespace {

// Disambiguated keys (1), the shifted key reported (4) and every key as a sequence (8): the letters then come
// as the key and Shift, untouched by the terminal's own Caps Lock.
constexpr const char* protocol_push = "\x1b[>13u";
constexpr const char* protocol_pop = "\x1b[<u";
constexpr const char* title_pop = "\x1b[23;0t";

}  // namespace

std::string identity_queries(const char* term, bool palette) {
  const std::string_view name = term != nullptr ? term : "";
  // The Linux console has no XTVERSION and would print a control string; st logs both as unknown.
  const bool linux_console = name.starts_with("linux");
  const bool st = name == "st" || name.starts_with("st-") || name.starts_with("stterm");
  std::string out = linux_console || st ? "" : "\x1b[>0q";
  out += "\x1b[?u";
  for (int index = 0; palette && index < 16; ++index) out += "\x1b]4;" + std::to_string(index) + ";?\x1b\\";
  if (!linux_console) out += "\x1bP$q q\x1b\\";
  return out + "\x1b[c";
}

bool keeps_titles(std::string_view version) {
  for (const char* name : {"XTerm(", "kitty(", "tmux ", "foot(", "WezTerm "})
    if (version.starts_with(name)) return true;
  return false;
}

std::string modify_other_keys_query() { return "\x1b[?4m\x1b[c"; }

std::string enter_sequence(bool hides_cursor) {
  return std::string("\x1b[?1049h\x1b[?7l\x1b[?1l\x1b>") + (hides_cursor ? "\x1b[?25l" : "") + "\x1b[0m\x1b[2J";
}

std::string title_push() { return "\x1b[22;0t"; }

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

std::string leave_sequence(const Leave& leave) {
  std::string out;
  if (leave.reports == KeyReports::protocol) out += protocol_pop;
  if (leave.reports == KeyReports::modify_other_keys) out += "\x1b[>4;" + std::to_string(leave.modify_level) + "m";
  out += "\x1b[0m\x1b[H\x1b[2J\x1b[?1003l\x1b[?1006l\x1b[?7h";
  if (leave.cursor_style) out += "\x1b[" + std::to_string(*leave.cursor_style) + " q";
  if (leave.hides_cursor) out += "\x1b[?25h";
  out += "\x1b[?1049l";
  if (leave.title_pushed) out += title_pop;
  return out;
}

std::string title_sequence(std::uint8_t keyboard_flags) {
  std::string title = "VESK Tutorial";
  const bool caps = (keyboard_flags & console::keyboard_flag::caps_lock) != 0;
  const bool num = (keyboard_flags & console::keyboard_flag::num_lock) != 0;
  // With Num Lock alone the title is "VESK Tutorial - NUM"; with neither lock there is no dash.
  if (caps || num) title += " -";
  if (caps) title += " CAPS";
  if (num) title += " NUM";
  return "\x1b]2;" + title + "\x1b\\";
}

}  // namespace host::terminal
