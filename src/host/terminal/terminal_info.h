// What the terminal database (terminfo, through ncurses' libtinfo) says of a terminal type: whether it can
// place text anywhere on the screen, and its colours. The entries are the system's own (with TERMINFO,
// TERMINFO_DIRS and ~/.terminfo as ncurses looks them up), so a terminal that brings its own entry is known by
// what it says of itself.
#pragma once

#include <optional>
#include <string>

namespace host::terminal {

struct TerminalEntry {
  bool places_text = false;    // it has cursor addressing and is not a hardcopy terminal
  int colours = 0;             // how many colours it has; 0 for none
  bool direct_colour = false;  // colours are given as RGB (the RGB or Tc flag, or 2^24 colours)
  // The line drawing set: which byte shows each VT100 line drawing character (acsc's pairs), and how the set is
  // switched on and off (smacs, rmacs) and made ready (enacs); empty where the entry has none.
  std::string acsc{}, smacs{}, rmacs{}, enacs{};
  // Which of the capabilities beyond a VT100's cursor moves and erasures it has.
  bool hpa = false, vpa = false, ich = false, dch = false, il = false, dl = false, ech = false, rep = false;
  bool civis = false;
  bool operator==(const TerminalEntry&) const = default;
};

// The entry for `term`; nullopt when TERM is unset or empty or the database has no entry for it.
std::optional<TerminalEntry> look_up_terminal(const char* term);

}  // namespace host::terminal
