// The escape sequences that set the terminal up for the tutorial and put it back:
// the screen modes, the keyboard reports, and the title with the lock state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host::terminal {

// How the terminal reports keys beyond what every terminal sends.
enum class KeyReports {
  plain,              // as terminals do by default
  protocol,           // the progressive keyboard protocol: every key a sequence of its own, keypad apart
  modify_other_keys,  // xterm's modifyOtherKeys: modified keys unambiguous
};

// Asked once at the start, in this order: the terminal's name and version (XTVERSION), the keyboard protocol,
// with `palette` the 16 colours of its palette (OSC 4), the cursor's style (DECRQSS), and the primary device
// attributes last, which every terminal answers, so that its answer says the others will not come. The Linux
// console (TERM `term` linux) is asked neither its name nor its cursor style, st (which logs what it does not
// know) not its name.
std::string identity_queries(const char* term, bool palette);
// The terminal that named itself `version` (XTVERSION's answer) keeps a stack of titles, so that a title set can
// be taken back.
bool keeps_titles(std::string_view version);
// Asked next, only of a terminal that named itself xterm and has no keyboard protocol: its modifyOtherKeys
// level, then the device attributes again. Other terminals get it wrong (kitty logs a parse error, the Linux
// console sets the mouse pointer's look).
std::string modify_other_keys_query();

// Alternate screen, no line wrap, numeric keypad and normal cursor keys, cursor hidden (`hides_cursor`: the
// terminal can), screen cleared.
std::string enter_sequence(bool hides_cursor);
// The terminal's title saved on its title stack.
std::string title_push();
// Switches the key reports on.
std::string key_reports_on(KeyReports reports);

// What there is to undo on leaving.
struct Leave {
  KeyReports reports = KeyReports::plain;
  int modify_level = 0;             // modifyOtherKeys' level as found
  std::optional<int> cursor_style;  // the cursor's style as found, where it was told (and so may be changed)
  bool title_pushed = false;        // the title was saved on the stack
  bool hides_cursor = true;         // the cursor was hidden (a VT100 cannot)
};
// Undoes it all: the key reports (modifyOtherKeys back to its level), the picture cleared with the cursor at the
// top (where the alternate screen is missing or off, the program's last screen is then written again as plain
// text in its own place), mouse reports off, line wrap, the cursor's style as found and the cursor back, the main
// screen, and the saved title.
std::string leave_sequence(const Leave& leave);

// The title that shows the tutorial's Caps Lock and Num Lock ("VESK Tutorial - CAPS NUM").
std::string title_sequence(std::uint8_t keyboard_flags);

}  // namespace host::terminal
