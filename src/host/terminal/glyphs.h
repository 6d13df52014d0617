// How each CP437 character is written to the terminal, in the character set of the
// user's locale (LC_ALL, LC_CTYPE, LANG): UTF-8 where it is UTF-8; otherwise the
// character in that set where it has it (iconv), else the terminal's own line
// drawing where its entry has the character (terminfo acsc, between smacs and
// rmacs) for lines, corners, blocks and a few symbols, else an ASCII look-alike
// ("+", "-", "|" for lines, "#", ":", "." for blocks and shades). Every character
// takes one column, so the screens keep their shape.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "host/terminal/terminal_info.h"

namespace host::terminal {

struct Glyphs {
  std::array<std::string, 256> text;                                   // the bytes of each CP437 code (0 as a blank)
  std::bitset<256> line_drawing;                                       // written in the terminal's line drawing set
  bool utf8 = true;                                                    // the half blocks of pictures are there
  std::string line_drawing_on, line_drawing_off, line_drawing_enable;  // smacs, rmacs, enacs
};

// The character set of the user's locale ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968" for C and POSIX), as
// nl_langinfo(CODESET) tells it; the process's own locale is left as it is.
std::string locale_codeset();

// The glyphs for `codeset`, with the line drawing of `entry` (none without one).
Glyphs make_glyphs(const std::string& codeset, const TerminalEntry* entry = nullptr);

// The glyphs of UTF-8.
const Glyphs& utf8_glyphs();

}  // namespace host::terminal
