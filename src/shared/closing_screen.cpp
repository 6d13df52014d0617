// The last screen of the tutorial: the system's name in outlined block letters,
// the closing message, a border of marks turning counter-clockwise until a key
// is pressed, and a wipe that scrolls everything out of sight. It ends the program.
#include "shared/closing_screen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shared/prompts.h"
#include "shared/screen_text.h"

namespace shared {
namespace {

struct Point {
  int x;
  int y;
};

// A block letter: its outline as a closed polygon (letter coordinates, 66 x 50)
// and one point inside it where the fill starts.
struct BlockLetter {
  std::vector<Point> outline;
  Point inside;
};

const BlockLetter letter_v{{{0, 0}, {14, 0}, {33, 38}, {52, 0}, {66, 0}, {40, 50}, {26, 50}}, {33, 45}};
const BlockLetter letter_e{{{0, 0},
                            {66, 0},
                            {66, 11},
                            {14, 11},
                            {14, 20},
                            {52, 20},
                            {52, 30},
                            {14, 30},
                            {14, 39},
                            {66, 39},
                            {66, 50},
                            {0, 50}},
                           {6, 25}};
const BlockLetter letter_s{
    {{0, 0}, {66, 0}, {66, 11}, {14, 11}, {14, 20}, {66, 20}, {66, 50}, {0, 50}, {0, 39}, {52, 39}, {52, 30}, {0, 30}},
    {6, 6}};
const BlockLetter letter_k{
    {{0, 0}, {14, 0}, {14, 19}, {48, 0}, {66, 0}, {26, 25}, {66, 50}, {48, 50}, {14, 31}, {14, 50}, {0, 50}}, {6, 25}};

constexpr int plate_colour = 9;
constexpr int letter_colour = 15;
constexpr int letters_left = 110;
constexpr int letters_top = 125;
constexpr int letter_spacing = 75;

void draw_letter(console::Console& con, const BlockLetter& letter, int left, int top) {
  const std::size_t n = letter.outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point a = letter.outline[i], b = letter.outline[(i + 1) % n];
    con.draw_line(left + a.x, top + a.y, left + b.x, top + b.y, letter_colour);
  }
  con.paint(left + letter.inside.x, top + letter.inside.y, letter_colour, letter_colour);
}

void draw_picture(console::Console& con) {
  con.draw_line(100, 115, 423, 185, plate_colour, console::LineKind::filled_box);
  int left = letters_left;
  for (const BlockLetter* letter : {&letter_v, &letter_e, &letter_s, &letter_k}) {
    draw_letter(con, *letter, left, letters_top);
    left += letter_spacing;
  }
}

void write_texts(console::Console& con, ClosingCredits credits) {
  con.set_colour(15, 0);
  line_at(con, 4, 4, "This concludes the Introductory Computer-based Training Tutorial for the");
  line_at(con, 5, 4, "Versatile Environmental Sensor Kit. For further information consult your");
  pieces_at(con, 6, 4, {{"VESK Ready Reference Guide ", 14}, {"or ", 15}, {"Software Users Manual.", 14}});
  con.set_colour(9);
  line_at(con, 17, 35, "Tutorial design: VESK Training Unit");
  line_at(con, 18, 35, "Programming: VESK Tutorial Team");
  if (credits == ClosingCredits::three) line_at(con, 19, 35, "Version 2.6, Revision 1");
  con.set_colour(13);
  line_at(con, 21, 27, "Press Any Key to Continue");
}

// The border pattern is "∞" and four blanks sixteen times, then "∞" and three
// blanks (84 characters); a row shows the 80 of them that begin with the
// `first`-th (1-5).
std::string border_row(int first) {
  std::string row;
  for (int i = 0; i < 80; ++i) row += (first - 1 + i) % 5 == 0 ? "∞" : " ";
  return row;
}

// Frame q (1-5): the marks of row 1 step left, those of row 22 right, those of
// column 80 up and those of column 1 down: the border turns counter-clockwise.
void border_frame(console::Console& con, int q) {
  write_at(con, 1, 1, border_row(q));
  write_at(con, 22, 1, border_row(6 - q));
  for (int a = 2; a <= 21; ++a) {
    const bool mark = (a + q) % 5 == 1;
    write_at(con, a, 80, mark ? "Ω" : " ");
    write_at(con, 23 - a, 1, mark ? "¥" : " ");
  }
}

constexpr int frame_delay_ms = 55;  // about one clock tick per frame, so the turning can be followed
constexpr int wipe_delay_ms = 40;

[[noreturn]] void run_closing_screen(console::Console& con, ClosingCredits credits) {
  con.mouse_hide();  // F7 may come while the main menu shows the pointer
  con.set_screen_mode(9);
  for (auto [attribute, colour] : {std::pair{1, 60}, {4, 43}, {9, 37}, {13, 38}, {14, 29}, {15, 50}})
    con.set_palette(attribute, colour);
  con.set_colour(15);
  draw_picture(con);
  con.pause(1);
  write_texts(con, credits);

  con.set_colour(4, 0);
  con.discard_keys();  // a key held down before this screen must not skip the animation
  do {
    for (int q = 1; q <= 5; ++q) {
      border_frame(con, q);
      con.delay_ms(frame_delay_ms);
    }
  } while (con.read_key().empty());

  con.set_colour(15, 0);
  con.clear_screen();
  draw_picture(con);
  con.pause(2);
  con.locate(23, 1);
  for (int i = 0; i < 20; ++i) {
    con.print_text(std::string(80, ' '));  // past the window's bottom row: everything scrolls up
    con.delay_ms(wipe_delay_ms);
  }
  keyboard_flags_off(con);
  con.end_program(0);
}

}  // namespace

void closing_screen(console::Console& con, ClosingCredits credits) {
  // The traps stay as they are: F2 still leaves for the main menu and F10 ends the program.
  // As the F7 handler, this screen is not started again by F7 while it runs.
  // F2 leaves for a main menu drawn as everywhere else: in text mode, with the palette
  // that was set before this screen changed it.
  std::array<std::uint8_t, 16> palette{};
  std::copy_n(con.video().palette, palette.size(), palette.begin());
  try {
    run_closing_screen(con, credits);
  } catch (const console::LeaveTo&) {
    con.set_screen_mode(0);
    for (int attribute = 0; attribute < 16; ++attribute) con.set_palette(attribute, palette[attribute]);
    throw;
  }
}

}  // namespace shared
