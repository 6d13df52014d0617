// The keyboard-flag settings, the "<ENTER>" prompt in its placements, the error
// click and the clearing of the one-minute screen's work area.
//
// Each prompt kind is one row of a table: what it sets before, where the prompt
// goes, how it waits (with or without the running clock on row 2) and what it
// writes afterwards (erasing the prompt, or repairing the box border it covered).
#include "shared/prompts.h"

#include <string_view>

#include "shared/clock_line.h"
#include "shared/screen_text.h"

namespace shared {
namespace {

constexpr std::string_view prompt = "<ENTER>";
constexpr std::string_view prompt_blanks = "       ";
constexpr std::string_view border_corner = "└──────";
constexpr std::string_view border_line = "───────";
constexpr int box_colour = 1;

enum class Window { keep, full };  // full: rows 1-25 while the prompt shows
enum class Wait { none, plain, clock };
// erase: blanks over the prompt; border: the corner piece back in the box colour and the
// window reset to rows 1-25; border_line: seven lines back at column 51; yellow: colour 14
// for the caller; stay: the prompt stays.
enum class After { erase, border, border_line, yellow, stay };

struct PromptKind {
  int kind;
  Window window;
  int fg;
  int bg;  // -1 keeps the background
  int row;
  int col;
  Wait wait;
  int clock_bg;  // background while the clock runs; -1 keeps it
  After after;
};

constexpr PromptKind kinds[] = {
    {0, Window::keep, 15, 0, 23, 1, Wait::plain, -1, After::erase},
    {1, Window::full, 15, 0, 24, 1, Wait::clock, -1, After::border},
    {3, Window::full, 15, -1, 24, 1, Wait::clock, 15, After::border},
    {4, Window::full, 15, -1, 24, 1, Wait::none, -1, After::yellow},
    {6, Window::keep, 15, -1, 24, 51, Wait::clock, -1, After::border_line},
    {7, Window::keep, 15, -1, 23, 1, Wait::plain, -1, After::erase},
    {8, Window::full, 15, -1, 24, 1, Wait::plain, -1, After::stay},
};

void colour(console::Console& con, int fg, int bg) {
  if (bg >= 0)
    con.set_colour(fg, bg);
  else
    con.set_colour(fg);
}

void wait_for_enter(console::Console& con, const PromptKind& k) {
  for (;;) {
    if (k.wait == Wait::clock) {
      colour(con, 14, k.clock_bg);
      show_clock_line(con, 2);
    }
    if (con.read_key() == console::key::enter) return;
  }
}

// Puts back the start of the bottom border that a prompt on row 24 covered.
void repair_border(console::Console& con) {
  con.set_colour(box_colour, 0);
  line_at(con, 24, 1, border_corner);
  con.reset_text_window();
}

}  // namespace

void keyboard_flags_on(console::Console& con) {
  con.set_keyboard_flags(console::keyboard_flag::insert | console::keyboard_flag::caps_lock |
                         console::keyboard_flag::num_lock);
}

void keyboard_flags_off(console::Console& con) { con.set_keyboard_flags(console::keyboard_flag::insert); }

void enter_prompt(console::Console& con, int kind) {
  if (kind == 5) return repair_border(con);  // the end of a kind-4 prompt that the caller waited on
  const PromptKind* found = nullptr;
  for (const PromptKind& k : kinds)
    if (k.kind == kind) found = &k;
  if (!found) return;
  const PromptKind& k = *found;

  if (k.window == Window::full) con.set_text_window(1, console::text_rows);
  colour(con, k.fg, k.bg);
  line_at(con, k.row, k.col, prompt);
  if (k.wait != Wait::none) wait_for_enter(con, k);

  switch (k.after) {
    case After::erase:
      line_at(con, k.row, k.col, prompt_blanks);
      break;
    case After::border:
      repair_border(con);
      break;
    case After::border_line:
      con.set_colour(box_colour, 0);
      line_at(con, 24, 51, border_line);
      con.set_colour(14);
      break;
    case After::yellow:
      con.set_colour(14);
      break;
    case After::stay:
      break;
  }
}

void error_click(console::Console& con) { con.beep_tone(0, 3); }

void clear_work_area(console::Console& con) {
  con.set_colour(15, 0);
  for (int row = 18; row <= 23; ++row) {
    con.locate(row, 2);
    con.print_spaces(57);
  }
}

}  // namespace shared
