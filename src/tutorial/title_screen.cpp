// The title screen imitates the simulated terminal with an hourly observation
// pending: a blinking banner, the station name, the name VESK in block letters,
// the keypad legend, and the terminal's audible alarm, which beeps every 14
// ticks until F11 silences it. Only the space bar goes on.
#include <array>
#include <string_view>

#include "shared/clock_line.h"
#include "shared/screen_text.h"
#include "tutorial/screens.h"

namespace tutorial {
namespace {

using shared::line_at;
using shared::pieces_at;
using shared::repeated;
using shared::write_at;

constexpr int border_colour = 1;
constexpr int banner_colour = 4 + 16;  // blinking
constexpr int message_colour = 4;

// 1 while the audible alarm sounds; F11 sets it to 0.
int alarm_flag = 0;

// A block letter of 7 by 7 cells; 'X' is a stroke cell.
using Glyph = std::array<std::string_view, 7>;

constexpr Glyph glyph_v = {"XX...XX", "XX...XX", "XX...XX", ".XX.XX.", ".XX.XX.", "..XXX..", "...X..."};
constexpr Glyph glyph_e = {"XXXXXXX", "XX.....", "XX.....", "XXXXX..", "XX.....", "XX.....", "XXXXXXX"};
constexpr Glyph glyph_s = {".XXXXX.", "XX...XX", "XXX....", "..XXX..", "....XXX", "XX...XX", ".XXXXX."};
constexpr Glyph glyph_k = {"XX...XX", "XX..XX.", "XX.XX..", "XXXX...", "XX.XX..", "XX..XX.", "XX...XX"};

struct PlacedGlyph {
  const Glyph& glyph;
  int row;
  int col;
};

// Each letter two rows lower than the one before.
const PlacedGlyph name_letters[] = {{glyph_v, 3, 18}, {glyph_e, 5, 28}, {glyph_s, 7, 40}, {glyph_k, 9, 51}};

// Stroke cells are "◘" in attribute 8 on background 1; the other cells stay blank on 0.
void draw_glyph(console::Console& con, const PlacedGlyph& letter) {
  con.set_colour(8, 1);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 7; ++c)
      if (letter.glyph[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == 'X')
        write_at(con, letter.row + r, letter.col + c, "◘");
  con.set_colour(15, 0);
}

void draw_frame(console::Console& con) {
  con.set_colour(border_colour, 0);
  write_at(con, 2, 1, "╔" + repeated("═", 59) + "╦" + repeated("═", 18) + "╗");
  for (int row = 3; row <= 5; ++row) {
    write_at(con, row, 61, "║");
    write_at(con, row, 80, "║");
  }
  write_at(con, 6, 61, "╚" + repeated("═", 18) + "╣");
  for (int row = 3; row <= 22; ++row) write_at(con, row, 1, "║");
  for (int row : {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22}) write_at(con, row, 80, "║");
  write_at(con, 23, 1, "╚");
}

// The labels of keypad keys 7-8-9 / 4-5-6 / 1-2-3 as the terminal shows them.
void draw_keypad_legend(console::Console& con) {
  con.set_colour(border_colour, 0);
  write_at(con, 17, 59, "╔══════╦══════╦══════╣");
  for (int row : {18, 20, 22})
    for (int col : {59, 66, 73}) write_at(con, row, col, "║");
  write_at(con, 19, 59, "╠══════╬══════╬══════╣");
  write_at(con, 21, 59, "╠══════╬══════╬══════╣");
  write_at(con, 23, 59, "╩══════╩══════╩══════╝");
  con.set_colour(15, 0);
  write_at(con, 18, 60, "PRINT ");
  write_at(con, 18, 67, "GENOB ");
  write_at(con, 18, 75, "CMD  ");
  write_at(con, 20, 60, "REVUE ");
  write_at(con, 20, 68, "TWR");
  write_at(con, 22, 60, " SIGN ");
  write_at(con, 22, 68, "EDIT ");
  write_at(con, 22, 75, "AUX  ");
}

void draw_picture(console::Console& con) {
  con.set_colour(banner_colour, 0);
  write_at(con, 1, 25, "*** HOURLY PENDING ***");
  con.set_colour(6, 0);
  write_at(con, 1, 53, " HALDRIM MID-CONTINENT ARPT ");
  draw_frame(con);
  pieces_at(con, 3, 62, {{"VESK Training Unit", 12}}, shared::LineEnd::no);
  pieces_at(con, 4, 62, {{"Observer Education", 15}}, shared::LineEnd::no);
  pieces_at(con, 5, 62, {{"  Program Office  ", 15}}, shared::LineEnd::no);
  for (const PlacedGlyph& letter : name_letters) draw_glyph(con, letter);
  pieces_at(con, 16, 68, {{"v 2.6 (r1)", 14}}, shared::LineEnd::no);
  pieces_at(con, 18, 20,
            {{"V", 12},
             {"ersatile ", 15},
             {"E", 12},
             {"nvironmental ", 15},
             {"S", 12},
             {"ensor ", 15},
             {"K", 12},
             {"it", 15}},
            shared::LineEnd::no);
  pieces_at(con, 21, 21, {{"Computer-Based Training Tutorial", 10}}, shared::LineEnd::no);
  draw_keypad_legend(con);
}

}  // namespace

void title_screen(console::Console& con) {
  alarm_flag = 1;
  con.clear_screen();
  con.set_colour(15, 0);
  draw_picture(con);
  con.set_colour(message_colour, 0);
  line_at(con, 23, 2, "Press the <SPACE BAR> to begin or <F2> for the main menu:");
  for (;;) {
    if (alarm_flag == 1) {
      con.beep_tone(400, 2);
      con.beep_tone(console::silent_frequency, 12);
    }
    con.set_colour(14);
    shared::show_clock_line(con, 1);
    if (con.read_key() == console::key::space) break;
  }
  con.disable_function_key(console::trap_f11);
}

void audible_alarm_key(console::Console& con) {
  con.set_colour(message_colour);
  if (alarm_flag == 1) {
    line_at(con, 22, 2, "CURRENT AUDIBLE ALARM DISABLED");
    alarm_flag = 0;
  } else {
    // Three blanks more, so no letters of the longer message are left standing behind it.
    line_at(con, 22, 2, "AUDIBLE ALARM IS NOT ACTIVE   ");
  }
}

}  // namespace tutorial
