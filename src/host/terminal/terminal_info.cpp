#include "host/terminal/terminal_info.h"

#include <curses.h>
#include <term.h>

namespace host::terminal {

namespace {

bool flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }
// As an int: the short `max_colors` of the narrow ABI cannot hold a direct-colour entry's 2^24.
int number(const char* name) { return tigetnum(const_cast<char*>(name)); }
// A string capability without its padding ("$<2>": delays for terminals of old, which the bytes are sent
// without); empty where the entry lacks it.
std::string text(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  std::string out = value;
  for (std::size_t at = out.find("$<"); at != std::string::npos; at = out.find("$<", at)) {
    const std::size_t end = out.find('>', at);
    if (end == std::string::npos) break;
    out.erase(at, end - at + 1);
  }
  return out;
}

}  // namespace

std::optional<TerminalEntry> look_up_terminal(const char* term) {
  if (term == nullptr || *term == '\0') return std::nullopt;
  // No file descriptor: only the entry is wanted, not the terminal's size or modes.
  int error = 0;
  if (setupterm(term, -1, &error) != OK) return std::nullopt;
  TerminalEntry entry;
  entry.places_text = cursor_address != nullptr && !hard_copy;
  const int colours = number("colors");
  entry.colours = colours > 0 ? colours : 0;
  entry.direct_colour = flag("RGB") || flag("Tc") || colours >= 1 << 24;
  entry.acsc = text("acsc");
  entry.smacs = text("smacs");
  entry.rmacs = text("rmacs");
  entry.enacs = text("enacs");
  entry.hpa = !text("hpa").empty();
  entry.vpa = !text("vpa").empty();
  entry.ich = !text("ich").empty();
  entry.dch = !text("dch").empty();
  entry.il = !text("il").empty();
  entry.dl = !text("dl").empty();
  entry.ech = !text("ech").empty();
  entry.rep = !text("rep").empty();
  entry.civis = !text("civis").empty();
  del_curterm(cur_term);
  return entry;
}

}  // namespace host::terminal
