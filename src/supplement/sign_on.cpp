// Signing on to the simulated terminal: SIGN, the warning banner, the initials,
// the password and the list of the users signed on.
//
// The initials typed here become the trainee initials of the shared values and
// travel with every hand-over from now on. The password is a drill, not a
// protection: the screen tells the trainee what it is.
#include <algorithm>
#include <cctype>
#include <string>

#include "shared/clock_line.h"
#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "supplement/lesson_text.h"
#include "supplement/oid_menu.h"
#include "supplement/report_lines.h"
#include "supplement/section2_lessons.h"

namespace supplement {

namespace {

using shared::blanks;

using shared::line_at;
using shared::lines_from;
using shared::pieces_at;

// The initials are echoed from column 33 of row 19 and stop before the menu grid,
// so the echo and the cursor stay in the work area.
constexpr int initials_row = 19;
constexpr int initials_col = 33;
constexpr int initials_max = static_cast<int>(console::initials_room);  // columns 33-57: 25
constexpr int initials_field_width = 4;
// The password field: twelve columns from (21,33), one asterisk a letter.
constexpr int password_row = 21;
constexpr int password_col = 33;
constexpr int password_field_width = 12;
// Every letter typed is kept; its asterisk only up to column 58, left of the menu grid's "│".
constexpr int password_echo_last_col = 58;
constexpr int password_echo_max = password_echo_last_col - password_col + 1;

std::string upper_case(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void ask_for_sign(console::Console& con) {
  con.set_colour(12, 15);
  line_at(con, 16, 40, " Press the SIGN key on your numeric  ");
  pieces_at(con, 17, 40, {{" keypad to sign on to the system", 12, 15}, {"...  ", 20, 15}});
}

void erase_sign_request(console::Console& con) {
  con.set_colour(15, 0);
  shared::blanks_at(con, 16, 40, 38, shared::LineEnd::yes);
  shared::blanks_at(con, 17, 40, 38, shared::LineEnd::yes);
}

// The keypad wait for SIGN, without the clock; a wrong key brings up the hint.
void wait_for_sign(console::Console& con) {
  const console::KeypadWait keypad(con);
  for (;;) {
    const std::string key = con.read_key();
    if (key == "1") return;
    if (key.empty()) continue;
    erase_sign_request(con);
    con.set_colour(13, 0);
    lines_from(con, 20, 3,
               {" Now strike the SIGN key, which corresponds", " to the 1 or END key on your numeric keypad    "});
    shared::blanks_at(con, 22, 3, 47, shared::LineEnd::yes);
    shared::blanks_at(con, 23, 3, 47, shared::LineEnd::yes);
  }
}

void show_warning_banner(console::Console& con) {
  con.set_colour(6, 0);
  lines_from(con, 15, 2,
             {"*  WARNING:  USER HAS ACCESSED A NATIONAL AGENCY COMPUTER *",
              "*            SYSTEM.  UNAUTHORIZED USE CAN BE PUNISHED BY *",
              "*            FINES OR IMPRISONMENT                        *"});
  con.set_colour(14, 0);
  line_at(con, 22, 10, "Enter your 2 or 3 initials and strike <ENTER>");
}

// An error message of the initials on row 23 for three seconds (or until a key),
// then `erase` blanks in its place.
void initials_error(console::Console& con, std::string_view message, int erase) {
  con.set_colour(12, 0);
  con.locate(23, 2, false);
  con.print_line(message);
  shared::error_click(con);
  con.pause(3);
  shared::blanks_at(con, 23, 2, erase, shared::LineEnd::yes);
}

std::string read_initials(console::Console& con) {
  for (;;) {
    con.set_colour(15);
    std::string entry;
    while (entry.size() < 2) {
      // A refused entry's echo may reach past the field: the rest of its room is blanked too.
      pieces_at(con, initials_row, 3,
                {{"       ENTER YOUR INITIALS    ", 15, 0},
                 {blanks(initials_field_width), 10, 11},
                 {blanks(initials_max - initials_field_width), 15, 0}});
      con.locate(initials_row, initials_col, true, 0, 7);
      con.set_colour(0, 11);
      entry = con.read_line(true, initials_max);
      if (entry.size() == 1) {
        initials_error(con, "MUST BE 2 OR 3 INITIALS", 35);
        con.set_colour(15);
      }
    }
    if (std::all_of(entry.begin(), entry.end(), [](char c) { return c == ' ' || is_letter(c); })) return entry;
    initials_error(con, "INITIALS CAN ONLY BE CHARACTERS", 32);
  }
}

void sign_in_initials(console::Console& con, const std::string& entry) {
  con.shared().trainee_initials = entry.size() == 2 ? entry + " " : entry;
  con.set_colour(0, 11);
  line_at(con, initials_row, initials_col, upper_case(entry));
  con.set_colour(14, 0);
  shared::show_clock_line(con, 2);
  con.set_colour(15, 0);
}

void show_password_hint(console::Console& con) {
  con.set_colour(14, 12);
  line_at(con, 9, 54, "The password for this    ");
  pieces_at(con, 10, 54, {{"program is ", 14, 12}, {"TOLM", 15, 12}, {".  Note   ", 14, 12}});
  con.set_colour(14, 12);
  lines_from(con, 11, 54,
             {"that the system will echo", "asterisks back to you.   ", "Enter password followed  ",
              "by the <ENTER> key.      "});
}

void remove_banner_and_hint(console::Console& con) {
  con.set_colour(14, 0);
  shared::show_clock_line(con, 2);
  con.set_colour(15, 0);
  for (int row = 15; row <= 17; ++row) shared::blanks_at(con, row, 2, 60, shared::LineEnd::yes);
  for (int row = 9; row <= 14; ++row) shared::blanks_at(con, row, 54, 25, shared::LineEnd::yes);
  shared::clear_work_area(con);
  // The hint covered the right end of both report lines; " RVRNO" on row 14 was left.
  con.set_colour(15, 0);
  write_report_with_auto(con);
  line_at(con, 14, 2, "T02110044");
}

void way_to_go(console::Console& con) {
  con.locate(2, 30);
  con.set_colour(28, 0);
  con.print_line("WAY TO GO!!!");
  for (int frequency = 440; frequency <= 1040; frequency += 10) con.beep_tone(frequency, 1);
  line_at(con, 2, 30, blanks(15));
  // The fanfare ends with one more console request on an empty text: printing
  // nothing, which leaves the screen and everything else as it was.
  con.print_text("");
}

// Rows 18-21: the terminals and who is signed on at them; the trainee on OID1.
void show_user_list(console::Console& con, const std::string& entry) {
  std::string initials = upper_case(entry.substr(0, 3));
  initials.erase(0, initials.find_first_not_of(' '));
  const std::string ten = blanks(10);
  pieces_at(con, 18, 3,
            {{ten, 15, 0},
             {"OID1 ", 6, 0},
             {initials, 15, 0},
             {" (OBS)", 15, 0},
             {blanks(8), 15, 0},
             {"OID5", 6, 0},
             {" ABC (TEC)", 15, 0}});
  pieces_at(con, 19, 3, {{ten, 15, 0}, {"OID2", 6, 0}, {" TNR (ATC) ", 15, 0}, {blanks(7), 15, 0}, {"OID6", 6, 0}});
  pieces_at(con, 20, 3, {{ten, 15, 0}, {"OID3", 6, 0}, {blanks(18), 15, 0}, {"OID7", 6, 0}});
  pieces_at(con, 21, 3, {{ten, 15, 0}, {"OID4", 6, 0}, {" KYP (SYS) ", 15, 0}, {blanks(7), 15, 0}, {"OID8", 6, 0}});
}

}  // namespace

void run_password_entry(console::Console& con) {
  for (;;) {
    // The asterisks of a failed try may reach past the field: the rest of their room is blanked too.
    constexpr int past_field = password_col + password_field_width;
    pieces_at(con, password_row, 3,
              {{"       ENTER PASSWORD         ", 15, 0},
               {blanks(password_field_width), 2, 11},
               {blanks(password_echo_last_col - past_field + 1), 15, 0}});
    con.set_colour(15, 0);
    con.locate(22, 3, false);
    con.print_line("       (OR PRESS RETURN TO SIGN OFF)                ");
    con.set_colour(14, 0);
    con.locate(password_row, password_col);
    con.set_colour(0, 11);
    std::string entry;
    for (;;) {
      const std::string key = con.wait_key();
      if (key == console::key::enter) break;
      if (key == console::key::backspace) {
        if (entry.empty()) continue;
        const bool echoed = static_cast<int>(entry.size()) <= password_echo_max;
        entry.pop_back();
        if (!echoed) continue;
        con.locate(password_row, con.cursor_column() - 1);
        con.print_text(" ");
        con.locate(password_row, con.cursor_column() - 1);
      } else if (key.size() == 1 && is_letter(key[0])) {
        if (static_cast<int>(entry.size()) < password_echo_max) con.print_text("*");
        entry += key;
      }
    }
    const std::string password = upper_case(entry);
    if (password == "TOLM") return;
    if (password == "BRAXTEL") {
      way_to_go(con);
      return;
    }
    con.locate(23, 2, false);
    con.set_colour(12, 0);
    con.print_line("ILLEGAL PASSWORD.");
    shared::error_click(con);
    con.pause(1);
  }
}

void run_sign_on(console::Console& con) {
  ask_for_sign(con);
  wait_for_sign(con);
  erase_sign_request(con);
  shared::clear_work_area(con);
  highlight_cell(con, '1', false);
  show_warning_banner(con);

  const std::string entry = read_initials(con);
  sign_in_initials(con, entry);

  show_password_hint(con);
  run_password_entry(con);
  remove_banner_and_hint(con);
  show_user_list(con, entry);
}

}  // namespace supplement
