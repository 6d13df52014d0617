#include "host/terminal/terminal_info.h"

#include <curses.h>
#include <term.h>

namespace host::terminal {

namespace {

bool flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

}  // namespace

std::optional<TerminalEntry> look_up_terminal(const char* term) {
  if (term == nullptr || *term == '\0') return std::nullopt;
  // No file descriptor: only the entry is wanted, not the terminal's size or modes.
  int error = 0;
  if (setupterm(term, -1, &error) != OK) return std::nullopt;
  TerminalEntry entry;
  entry.places_text = cursor_address != nullptr && !hard_copy;
  entry.colours = max_colors > 0 ? max_colors : 0;
  entry.direct_colour = flag("RGB") || flag("Tc") || max_colors >= 1 << 24;
  del_curterm(cur_term);
  return entry;
}

}  // namespace host::terminal
