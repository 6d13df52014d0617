// The first screens of section 2: a picture of the terminal, then what the OID is.
//
// The picture is written as one run of text from (4,1), 80 columns a row, so
// each row continues where the previous one ended: a monitor frame in light red
// on blue at columns 17-63 of rows 5-14 with a green edge above and to its right.
#include <initializer_list>

#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "supplement/lesson_text.h"
#include "supplement/section2_lessons.h"

namespace supplement {

namespace {

using shared::blanks;
using shared::Piece;

constexpr int frame_fg = 12;
constexpr int frame_bg = 1;
constexpr int inside_width = 45;
constexpr int scroll_step_ms = 30;  // the picture leaves in about a second

void print_pieces(console::Console& con, std::initializer_list<Piece> pieces) {
  for (const auto& piece : pieces) {
    con.set_colour(piece.fg, piece.bg);
    con.print_text(piece.text);
  }
}

// One picture row: the screen left of the frame, the frame's edges around `inside`
// (45 columns), the green edge at column 64 when `green_edge`, and the rest of the row.
void frame_row(console::Console& con, std::string_view left_edge, std::initializer_list<Piece> inside,
               std::string_view right_edge, bool green_edge) {
  const std::string outside_left = blanks(16), outside_right = blanks(16);
  print_pieces(con, {{outside_left, 7, 0}, {left_edge, frame_fg, frame_bg}});
  print_pieces(con, inside);
  print_pieces(con, {{right_edge, frame_fg, frame_bg}, {" ", green_edge ? 0 : 7, green_edge ? 2 : 0}});
  print_pieces(con, {{outside_right, 7, 0}});
}

void plain_row(console::Console& con, std::string_view text, int fg = frame_fg) {
  frame_row(con, "│", {{text, fg, frame_bg}}, "│", true);
}

}  // namespace

void draw_oid_title_picture(console::Console& con) {
  const std::string line = shared::repeated("─", inside_width);
  const std::string inside_blank = blanks(inside_width);
  con.locate(4, 1);
  print_pieces(con,
               {{blanks(13), 7, 0}, {"  ", 0, 0}, {"  ", 7, 0}, {shared::repeated("▀", 47), 0, 2}, {blanks(16), 7, 0}});
  frame_row(con, "┌", {{line, frame_fg, frame_bg}}, "┐", true);
  plain_row(con, "   The                                       ", 15);
  frame_row(
      con, "│",
      {{blanks(7), frame_fg, frame_bg}, {"O", 14, frame_bg}, {"perator                              ", 10, frame_bg}},
      "│", true);
  frame_row(
      con, "│",
      {{blanks(8), frame_fg, frame_bg}, {"I", 14, frame_bg}, {"nterface                            ", 10, frame_bg}},
      "│", true);
  frame_row(
      con, "│",
      {{blanks(9), frame_fg, frame_bg}, {"D", 14, frame_bg}, {"evice                              ", 10, frame_bg}},
      "│", true);
  plain_row(con, inside_blank);
  plain_row(con, "   And the                                   ", 15);
  plain_row(con, inside_blank);
  frame_row(con, "│",
            {{blanks(5), frame_fg, frame_bg},
             {blanks(7), 15, frame_bg},
             {" ", frame_fg, frame_bg},
             {"One-Minute Screen", 15, frame_bg},
             {blanks(9), frame_fg, frame_bg},
             {"  ", 15, frame_bg},
             {blanks(4), frame_fg, frame_bg}},
            "│", true);
  frame_row(con, "└", {{line, frame_fg, frame_bg}}, "┘", false);
}

void show_oid_introduction(console::Console& con) {
  con.clear_screen();
  draw_oid_title_picture(con);
  con.pause(3);
  shared::enter_prompt(con, 0);
  // Every line end on the bottom row scrolls the picture up by one row.
  for (int i = 0; i < 33; ++i) {
    con.print_line(blanks(50));
    con.delay_ms(scroll_step_ms);
  }

  con.clear_screen();
  con.locate(5, 1);
  con.set_colour(15);
  lesson::tabbed_lines(con, 5,
                       {"The Operator Interface Device (OID) is an interactive device, which",
                        "allows you, the observer, to monitor weather conditions, to edit,",
                        "augment or review observations and to generate weather reports.", ""});
  con.set_colour(13);
  lesson::tabbed_lines(con, 5,
                       {"The OID is simply a color monitor display terminal and a keyboard. ",
                        "These are used to access the primary functions of VESK.", ""});
  con.set_colour(10);
  lesson::tabbed_lines(con, 5,
                       {"The OID terminal display, which contains the One-minute screen, is ",
                        "controlled by the keyboard as described below. The One-minute screen ",
                        "and its menu system will be illustrated shortly."});
  con.pause(2);
  lesson::tabbed_lines(con, 5, {"", "", ""});
  shared::enter_prompt(con, 0);
  con.clear_screen();
}

}  // namespace supplement
