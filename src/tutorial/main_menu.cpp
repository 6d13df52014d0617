// The main menu: four numbered boxes, chosen by the digit keys (main row or
// keypad) or by a left click on a box; Esc, typed or clicked, ends the program.
// Choice 1 runs section 1 here; 2-4 hand the trainee over to VESKSUP.
#include <string>

#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "tutorial/screens.h"

namespace tutorial {
namespace {

using shared::line_at;

constexpr int box_colour = 4;
constexpr int digit_colour = 9;
constexpr int text_colour = 7;

// Row of each choice's digit; its box takes the row above and the row below.
constexpr int choice_row[] = {6, 10, 14, 18};

// Where a click chooses, in pointer units (8 per cell): the boxes' columns 10-14, each box's
// rows, and the "<ESC>" of row 22.
constexpr int box_x_first = 72, box_x_last = 104;
struct YRange {
  int first, last;
};
constexpr YRange box_y[] = {{32, 48}, {64, 80}, {96, 112}, {128, 144}};
constexpr int escape_x_first = 272, escape_x_last = 304, escape_y = 168;

void draw_menu(console::Console& con) {
  con.set_colour(15, 0);
  con.clear_screen();
  con.mouse_show();
  con.mouse_move(0, 0);

  con.locate(2, 1, false);
  con.print_line();
  con.set_colour(box_colour);
  con.tab_to(30);
  con.print_line("The VESK tutorial main menu ");
  con.print_line();
  for (int box = 0; box < 4; ++box) {
    for (const char* line : {"╔═══╗", "║   ║", "╚═══╝"}) {
      con.tab_to(10);
      con.print_line(line);
    }
    con.print_line();
  }

  con.set_colour(digit_colour);
  for (int choice = 1; choice <= 4; ++choice) shared::write_at(con, choice_row[choice - 1], 12, std::to_string(choice));
  con.set_colour(text_colour);
  line_at(con, 6, 17, "VESK System Overview");
  line_at(con, 10, 17, "The Operator Interface Device (OID) and the One-minute Screen");
  line_at(con, 14, 17, "Issuing SPECI Reports, and Editing Observations ");
  line_at(con, 18, 17, "Manual Mode Sensors, Retrieving and Archiving data, and");
  line_at(con, 19, 17, "Using the Phone Feature ");
  shared::pieces_at(con, 22, 12,
                    {{"Press a menu choice or ", text_colour}, {"<ESC> ", 12}, {"to exit the program: ", text_colour}});
}

// The key a click stands for: a box's digit, or Esc on "<ESC>"; "" elsewhere.
// Only the left button alone counts.
std::string clicked_key(const console::MouseState& mouse) {
  if (mouse.buttons != 1) return {};
  if (mouse.x >= box_x_first && mouse.x <= box_x_last) {
    for (int choice = 1; choice <= 4; ++choice)
      if (mouse.y >= box_y[choice - 1].first && mouse.y <= box_y[choice - 1].last) return std::to_string(choice);
    return {};
  }
  if (mouse.x >= escape_x_first && mouse.x <= escape_x_last && mouse.y == escape_y) return console::key::escape;
  return {};
}

std::string wait_for_choice(console::Console& con) {
  for (;;) {
    std::string key = con.read_key();
    const std::string clicked = clicked_key(con.mouse_state());
    if (!clicked.empty()) key = clicked;
    if (!key.empty()) return key;
  }
}

// The chosen digit blinks for two seconds.
void flash_choice(console::Console& con, int choice) {
  con.set_colour(digit_colour + 16, 0);
  shared::write_at(con, choice_row[choice - 1], 12, std::to_string(choice));
  con.pause(2);
}

}  // namespace

void main_menu(console::Console& con) {
  for (;;) {
    con.enable_function_key(2);
    con.disable_function_key(console::trap_f11);
    draw_menu(con);
    const std::string key = wait_for_choice(con);
    con.mouse_hide();

    if (key == console::key::escape) {
      con.clear_screen();
      shared::keyboard_flags_off(con);
      con.end_program(0);
    }
    if (key.size() != 1 || key[0] < '1' || key[0] > '4') continue;  // anything else: the menu again
    const int choice = key[0] - '0';
    flash_choice(con, choice);
    if (choice == 1) {
      run_section1(con);
      continue;  // section 1 came back: the menu again
    }
    con.shared().section_number = static_cast<std::int16_t>(choice);
    con.chain_to(con.shared().other_program_path);
  }
}

}  // namespace tutorial
