#include "host/terminal/terminal_info.h"

#include <curses.h>
#include <term.h>

namespace host::terminal {

namespace {

bool flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }
// As an int: the short `max_colors` of the narrow ABI cannot hold a direct-colour entry's 2^24.
int number(const char* name) { return tigetnum(const_cast<char*>(name)); }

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
  del_curterm(cur_term);
  return entry;
}

}  // namespace host::terminal
