// The terminal's PHONE screen: the screen at rest, a call placed to another
// terminal and cancelled while it rings, then the technician's call, answered,
// with the technician's message typed into the received-data panel while the
// trainee types freely in the send panel, until EXIT or ABORT.
#include <chrono>
#include <string>

#include "shared/clock_line.h"
#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "supplement/oid_menu.h"
#include "supplement/section4/lessons.h"

namespace supplement::section4 {

namespace {

using shared::line_at;

constexpr std::string_view technician_message[] = {
    "THIS IS THE TECHNICIAN.  I NEED TO TAKE THE SYSTEM DOWN FOR A FEW MINUTES",
    "TO REPAIR THE CEILOMETER. YOU WILL NEED TO LOG OFF THE SYSTEM.  PLEASE RETURN",
    "TO THE ONE-MINUTE SCREEN BY PRESSING EITHER THE ABORT OR EXIT KEYS.",
    "THANKS, KYP.",
};

// Call targets of keypad keys 1-8; only the terminals with another user answer.
constexpr std::string_view call_targets[] = {"OID#1", "OID #2", "OID#3", "OID#4", "OID #5", "OID#6", "OID#7", "OID#8"};
bool reachable(char key) { return key == '2' || key == '5'; }

constexpr int send_first_row = 11, send_last_row = 16;
constexpr int panel_first_col = 2, panel_last_col = 79;

void paint_phone_panels(console::Console& con) {
  for (int row = 5; row <= 9; ++row) blanks_at(con, row, 2, 78);
  for (int row = 11; row <= 16; ++row) blanks_at(con, row, 2, 78);
}

void show_status(console::Console& con, std::string_view status) {
  con.set_colour(15, 0);
  line_at(con, 4, 59, status);
}

void show_clock(console::Console& con) {
  con.set_colour(14, 0);
  shared::show_clock_line(con, 2);
}

void draw_phone_screen(console::Console& con) {
  con.set_palette(6, 38);
  say(con, 4, 8, {{11, "DATA RECEIVED FROM"}});
  say(con, 4, 50, {{11, "STATUS:"}});
  show_status(con, "HUNG UP");
  std::string rule;
  for (int col = 2; col <= 78; col += 2) rule += "- ";
  line_at(con, 10, 2, rule);
  line_at(con, 17, 2, rule);
  show_menu(con, Menu::phone);
}

void phone_at_rest(console::Console& con) {
  draw_phone_screen(con);
  say_lines(
      con, 18, 3, 14,
      {"This is the phone screen.  The phone feature is a useful",
       "tool, which enables signed-on users to communicate with",
       "each other.  A system administrator or technician might",
       "use the phone to notify you that system changes are ", "about to be made, and that you need to log off."});
  enter_on_border(con);
  shared::clear_work_area(con);

  say(con, 18, 3, {{11, "To the right are keys which enable you to respond to a"}});
  say(con, 19, 3, {{11, "call ("}, {15, "ANSWR"}, {11, "), use the phone to call another logged on"}});
  say(con, 20, 3, {{11, "user ("}, {15, "CALL"}, {11, "), or disconnect the phone and terminate a"}});
  say(con, 21, 3, {{11, "conversation ("}, {15, "HANG"}, {11, ")."}});
  say(con, 23, 3, {{11, "Press the "}, {15, "CALL"}, {11, " key to see how to initiate a call"}, dots(11)});
  wait_for_keypad_key(con, '3');
}

// The OID list: where each terminal's name stands, and who else is signed on.
struct ListedTerminal {
  int row, col;
  std::string_view user;  // at col + 5
};
constexpr ListedTerminal listed_terminals[] = {
    {19, 14, ""},          {20, 14, "DRB (ATC)"}, {21, 14, ""}, {22, 14, ""},
    {19, 36, "KYP (TEC)"}, {20, 36, ""},          {21, 36, ""}, {22, 36, ""},
};

void show_signed_on_users(console::Console& con) {
  std::string& initials = con.shared().trainee_initials;
  if (initials.empty()) initials = "YOU";
  int number = 1;
  for (const ListedTerminal& t : listed_terminals) {
    con.set_colour(6, 0);
    line_at(con, t.row, t.col, "OID" + std::to_string(number++));
    con.set_colour(15, 0);
    if (!t.user.empty()) line_at(con, t.row, t.col + 5, t.user);
  }
  line_at(con, 19, 19, initials);  // the trainee at OID1
  line_at(con, 19, 23, "(OBS)");
}

// Returns the key of the terminal that the trainee reached.
char choose_terminal(console::Console& con) {
  shared::clear_work_area(con);
  show_menu(con, Menu::phone_choose_terminal);
  show_signed_on_users(con);
  say_lines(con, 11, 5, 13,
            {"You see below a list of users currently signed onto the system.  You may",
             "call any one of these users by pressing the corresponding key from the", "auxiliary keypad."});
  con.pause(2);
  say(con, 15, 5, {{13, "Now, attempt to establish a call with one of the signed on users"}, dots(13)});
  for (;;) {
    const std::string key = con.read_key();
    show_clock(con);
    if (key.size() != 1 || key[0] < '1' || key[0] > '8') continue;
    if (reachable(key[0])) return key[0];
    shared::error_click(con);
    con.set_colour(12, 0);
    con.locate(23, 2);
    con.print_text("CANNOT ACCESS ");
    con.print_line(call_targets[key[0] - '1']);
  }
}

void place_call(console::Console& con) {
  const std::string target{call_targets[choose_terminal(con) - '1']};
  shared::clear_work_area(con);
  con.set_colour(15, 0);
  show_menu(con, Menu::phone_calling);
  line_at(con, 4, 59, "RINGING");
  line_at(con, 4, 27, target);
  con.set_colour(30, 0);
  line_at(con, 23, 2, "RINGING " + target);
  con.set_colour(0, 11);
  paint_phone_panels(con);
  con.pause(1);
  say(con, 11, 5, {{0, "Your system is now attempting to connect with " + target + ".  When the user at"}});
  const std::string acknowledges = target + " acknowledges the call (via the ";
  say(con, 12, 5, {{0, acknowledges}, {15, "CMD-PHONE-ANSWR"}, {0, " keys), you can then"}});
  say_lines(con, 13, 5, 0,
            {"begin typing the conversation.  Anything you type will appear in this",
             "section.  Note that you may both type messages at the same time."});
  con.pause(4);

  con.set_colour(11, 0);
  say(con, 19, 3, {{11, "  Now press the "}, {15, "BACK"}, {11, " key to cancel the call attempt and"}});
  say(con, 20, 3, {{11, "  return to the previous screen"}, dots(11)});
  wait_for_keypad_key(con, '2');

  shared::clear_work_area(con);
  con.set_colour(15, 0);
  paint_phone_panels(con);
  show_status(con, "HUNG UP");
  line_at(con, 4, 27, "      ");
  show_menu(con, Menu::phone);
}

void ring(console::Console& con) {
  con.beep_tone(400, 2);
  con.beep_tone(console::silent_frequency, 12);
}

void receive_call(console::Console& con) {
  say(con, 18, 3, {{11, "When another user on the system calls your OID, your "}});
  say_lines(
      con, 19, 3, 11,
      {"system alarm will sound, and a flashing message will", "appear in the lower left hand corner of your screen."});
  say(con, 21, 3, {{11, "Pressing the "}, {15, "CMD-PHONE-ANSWR"}, {11, " keys from the one-minute"}});
  say(con, 22, 3, {{11, "screen will answer the call and begin the conversation."}});
  enter_on_border(con);
  shared::clear_work_area(con);
  con.pause(1);

  con.set_colour(15, 0);
  line_at(con, 4, 27, "OID #5");
  line_at(con, 4, 59, "TALKING");
  con.set_colour(30, 0);
  line_at(con, 23, 2, "YOU ARE BEING CALLED BY OID #5");
  while (con.read_key() != "6") {
    say(con, 19, 3, {{13, "Press the "}, {15, "ANSWR"}, {13, " key to answer the call..."}});
    ring(con);
  }

  shared::clear_work_area(con);
  con.set_colour(15, 0);
  show_menu(con, Menu::phone_calling);
  con.set_colour(0, 11);
  paint_phone_panels(con);
  con.pause(1);
}

// Where the trainee's typing goes in the send panel. A character typed in the
// panel's last column moves the position to the start of the next row, so the
// typing never runs over the frame; the last row is rewritten from its start.
class SendPanel {
 public:
  void type(console::Console& con, char c) {
    con.set_colour(0, 11);
    con.locate(row_, col_);
    con.print_cp437(std::string(1, c));
    if (++col_ > panel_last_col) next_row();
    con.locate(row_, col_);
  }
  void rub_out(console::Console& con) {
    if (col_ <= panel_first_col) return;
    --col_;
    con.set_colour(0, 11);
    con.locate(row_, col_);
    con.print_text(" ");
    con.locate(row_, col_);
  }
  void next_row() {
    if (row_ < send_last_row) ++row_;
    col_ = panel_first_col;
  }

 private:
  int row_ = send_first_row;
  int col_ = panel_first_col;
};

// Backspace and Enter edit; the characters that `echoed` accepts are typed; the rest is dropped.
void edit_key(console::Console& con, SendPanel& panel, const std::string& key, bool (*echoed)(char)) {
  if (key.size() != 1) return;
  const char c = key[0];
  if (c == '\b') {
    panel.rub_out(con);
  } else if (c == '\r') {
    panel.next_row();
  } else if (echoed(c)) {
    panel.type(con, c);
  }
}

bool printable(char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127; }
bool printable_but_digit(char c) { return printable(c) && (c < '0' || c > '9'); }

void conversation(console::Console& con) {
  SendPanel panel;
  const auto start = con.monotonic_now();
  int step = 0;
  for (int line = 0; line < 4; ++line) {
    const std::string_view text = technician_message[line];
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::string key = con.read_key();
      con.set_colour(0, 11);
      con.locate(5 + line, 2 + static_cast<int>(i));
      con.print_text(text.substr(i, 1));
      const auto due = start + ++step * technician_pace;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - con.monotonic_now()).count();
      if (left > 0) con.delay_ms(static_cast<int>(left));
      // With the message's last character the loop ends; the key of that step is dropped.
      if (line == 3 && i + 1 == text.size()) break;
      edit_key(con, panel, key, printable);
      show_clock(con);
    }
  }
  // The message is complete: EXIT or ABORT ends the call, the other digits are not typed.
  for (;;) {
    con.set_colour(0, 11);
    const std::string key = con.read_key();
    if (key == "1" || key == "6") break;
    edit_key(con, panel, key, printable_but_digit);
    show_clock(con);
  }
  con.set_colour(15, 0);
  paint_phone_panels(con);
  shared::clear_work_area(con);
}

}  // namespace

void run_phone_lesson(console::Console& con) {
  phone_at_rest(con);
  place_call(con);
  receive_call(con);
  conversation(con);
}

}  // namespace supplement::section4
