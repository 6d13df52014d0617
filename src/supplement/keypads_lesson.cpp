// The keypads lesson: the OID keyboard drawn in graphics mode 9 and its four
// groups of keys, each coloured in turn while the text names or explains it.
//
// Each group is drawn in the current foreground colour, so redrawing a group
// recolours it: all grey-white first, then each group in its own colour, then
// all dark grey with only the group being explained in colour. A key is 22
// pixels wide and 15 high; the drawing covers text rows 1-10.
#include <initializer_list>

#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "supplement/lesson_text.h"
#include "supplement/section2_lessons.h"

namespace supplement {

namespace {

constexpr int scroll_step_ms = 40;  // the lesson leaves in about a second

struct Segment {
  int x1, y1, x2, y2;
};

void draw(console::Console& con, std::initializer_list<Segment> segments) {
  for (const auto& s : segments) con.draw_line(s.x1, s.y1, s.x2, s.y2);
}

void verticals(console::Console& con, std::initializer_list<int> xs, int y1, int y2) {
  for (const int x : xs) con.draw_line(x, y1, x, y2);
}

// Verticals at x = first + 22k for k = 0 .. count-1: a row of keys.
void key_dividers(console::Console& con, int first, int count, int y1, int y2) {
  for (int k = 0; k < count; ++k) con.draw_line(first + 22 * k, y1, first + 22 * k, y2);
}

void outline(console::Console& con, int x1, int y1, int x2, int y2) {
  draw(con, {{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1}});
}

// Rows 12-22 (or 12-23) blank from column 1, the cursor back at (12,1).
void blank_text_rows(console::Console& con, int rows, int width) {
  con.locate(12, 1);
  for (int i = 0; i < rows; ++i) {
    con.print_spaces(width);
    con.print_line(" ");
  }
  con.locate(12, 1);
}

// The group redrawn in its colour, then a line whose opening words name it in that
// colour, the rest in white.
void explain_group(console::Console& con, int fg, void (*draw_group)(console::Console&), std::string_view name,
                   std::string_view rest) {
  con.set_colour(fg);
  draw_group(con);
  con.tab_to(5);
  con.print_text(name);
  con.set_colour(15);
  con.print_line(rest);
}

void draw_all_keypads(console::Console& con) {
  draw_function_keypad(con);
  draw_main_keypad(con);
  draw_editing_keypad(con);
  draw_auxiliary_keypad(con);
}

void name_the_groups(console::Console& con) {
  struct Group {
    int fg;
    void (*draw)(console::Console&);
    std::string_view name;
  };
  const Group groups[] = {{12, draw_function_keypad, " - The Function Keypad"},
                          {14, draw_main_keypad, " - The Main Keypad"},
                          {10, draw_editing_keypad, " - The Editing Keypad"},
                          {11, draw_auxiliary_keypad, " - The Auxiliary Keypad"}};
  bool first = true;
  for (const auto& group : groups) {
    if (!first) con.pause(2);
    first = false;
    con.set_colour(group.fg);
    group.draw(con);
    con.tab_to(10);
    con.print_line(group.name);
  }
}

}  // namespace

void draw_keyboard_frame(console::Console& con) { outline(con, 15, 1, 600, 140); }

void draw_function_keypad(console::Console& con) {
  outline(con, 35, 20, 145, 35);
  outline(con, 167, 20, 277, 35);
  outline(con, 299, 20, 389, 35);
  outline(con, 409, 20, 475, 35);
  outline(con, 497, 20, 585, 35);
  verticals(con, {57, 79, 101, 123, 189, 211, 233, 255, 321, 343, 365, 431, 519, 541, 563}, 20, 35);
}

void draw_main_keypad(console::Console& con) {
  // Row 1, y 47-62.
  key_dividers(con, 40, 14, 47, 62);
  verticals(con, {365}, 47, 62);
  draw(con, {{40, 47, 365, 47}, {40, 62, 365, 62}});
  // Row 2, y 62-77.
  verticals(con, {40, 72}, 62, 77);
  key_dividers(con, 94, 12, 62, 77);
  draw(con, {{365, 62, 375, 62}, {40, 77, 335, 77}});
  // Row 3, y 77-92.
  draw(con, {{35, 77, 40, 77}, {35, 77, 35, 92}});
  key_dividers(con, 57, 14, 77, 92);
  draw(con, {{335, 77, 342, 77}, {375, 62, 375, 92}, {35, 92, 375, 92}});
  // Row 4, y 92-107.
  verticals(con, {35, 75}, 92, 107);
  key_dividers(con, 97, 11, 92, 107);
  verticals(con, {365}, 92, 107);
  draw(con, {{35, 107, 365, 107}});
  // Row 5, y 107-122: the space bar between two keys.
  draw(con, {{60, 107, 60, 122}, {60, 122, 93, 122}, {93, 122, 93, 107}, {93, 122, 313, 122}, {313, 107, 313, 122}});
}

void draw_editing_keypad(console::Console& con) {
  draw(con, {{409, 47, 475, 47},
             {409, 47, 409, 77},
             {475, 47, 475, 77},
             {409, 77, 475, 77},
             {409, 62, 475, 62},
             {409, 92, 475, 92},
             {409, 92, 409, 107},
             {475, 92, 475, 107},
             {409, 107, 475, 107},
             {431, 47, 431, 107},
             {453, 47, 453, 107}});
}

void draw_auxiliary_keypad(console::Console& con) {
  draw(con, {{497, 47, 585, 47},
             {497, 47, 497, 122},
             {497, 122, 585, 122},
             {585, 122, 585, 47},
             {519, 47, 519, 107},
             {541, 47, 541, 122},
             {563, 47, 563, 122},
             {497, 62, 585, 62},
             {497, 77, 585, 77},
             {497, 92, 585, 92},
             {497, 107, 563, 107}});
}

void run_keypads_lesson(console::Console& con) {
  con.set_screen_mode(9);
  con.clear_screen();
  con.set_colour(7, 0);
  draw_keyboard_frame(con);
  draw_all_keypads(con);

  con.set_colour(9);
  con.locate(12, 1);
  lesson::tabbed_lines(con, 5,
                       {"The keyboard shown above is similar to the OID keyboard on VESK, and",
                        "is your main interface with the VESK Central Processing Unit.  From",
                        "here you will invoke the primary functions of VESK.", ""});
  con.pause(3);
  con.set_colour(13);
  lesson::tabbed_lines(con, 5, {"The OID keyboard is divided into four groups:", ""});
  con.pause(2);
  name_the_groups(con);
  con.set_colour(15);
  con.locate(22, 46);
  con.pause(2);
  shared::enter_prompt(con, 0);

  con.set_colour(8);
  draw_all_keypads(con);
  blank_text_rows(con, 11, 72);

  explain_group(con, 12, draw_function_keypad, "The Function Keys,", " which are located along the top row, contain");
  lesson::tabbed_lines(
      con, 5,
      {"the HELP key, a terminal setup key (F3), and keys to deactivate the",
       "system's audible alarm (F11 & F19 deactivate the current alarm;", "F12 & F20 disable the alarm completely). ",
       "", "In addition, the F1 key toggles a screen lock function.  When the",
       "screen is locked, nothing on the screen (including the time) will", "update. ", ""});
  explain_group(con, 14, draw_main_keypad, "The Main Keypad,", " a standard alphanumeric keyboard, contains the keys");
  lesson::tabbed_lines(con, 5, {"that are often used during the entry of data and remarks."});
  con.pause(2);
  shared::enter_prompt(con, 0);

  blank_text_rows(con, 12, 75);
  explain_group(con, 10, draw_editing_keypad, "The Editing Keypad,",
                " contains the cursor keys, the REMOVE key and the");
  lesson::tabbed_lines(
      con, 5,
      {"INSERT HERE key.  The REMOVE key is used to delete the character UNDER",
       "the cursor, and the INSERT HERE key allows you to insert data anywhere in", "the current line.", ""});
  explain_group(con, 11, draw_auxiliary_keypad, "The Auxiliary Keypad,",
                " is used to access the operator displays, and");
  lesson::tabbed_lines(con, 5,
                       {"resembles the numeric keypad on a regular keyboard.  The Auxiliary",
                        "keypad also represents the menu keypad located in the lower right corner",
                        "of the OID screen.  The 7 key and the 3 key represent the upper left",
                        "and lower right keys of the menu keypad, respectively.", ""});
  con.pause(3);
  lesson::tabbed_lines(con, 2, {"The next screens will cover the menu display keypad and the one-minute screen"});
  con.pause(2);
  shared::enter_prompt(con, 8);

  // The window is rows 1-25 now, so the drawing and the texts scroll off the whole screen.
  con.locate(23, 1);
  con.set_colour(7, 0);
  for (int i = 0; i < 24; ++i) {
    con.print_line(shared::blanks(80));
    con.delay_ms(scroll_step_ms);
  }
  con.pause(1);
  con.clear_screen();
  con.set_screen_mode(0);
  con.clear_screen();
}

}  // namespace supplement
