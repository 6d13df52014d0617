/*
 * Draws the screen parts that the lessons of this section have in common and asks the terminal's
 * Y/N question. The calls share no data of their own: what carries over from one to the next is
 * the console's screen, cursor and current colours. Some helpers set their colours and leave them
 * set, while show_report_rows prints in whatever colours the caller chose, so the order of calls
 * matters. The report texts arrive ready-made from report_composition.h and are only placed here.
 */
#include "supplement/section3/section3_screens.h"

#include "shared/clock_line.h"
#include "shared/one_minute_screen.h"
#include "shared/prompts.h"

namespace supplement::section3 {

namespace {

constexpr int gmt_col = 19;  // the clock line's GMT hours and minutes, then "Z"

// A negative bg means the piece names no background: just the foreground changes, and the text
// keeps the background set before it.
void set_colour(console::Console& con, const Piece& piece) {
  if (piece.bg >= 0)
    con.set_colour(piece.fg, piece.bg);
  else
    con.set_colour(piece.fg);
}

// The two forms of the Y/N question: where it stands, where the answer goes and
// where the cursor rests, and what Enter without a confirming Y brings.
struct PromptLayout {
  int row;
  int question_col;
  std::string_view question;
  int question_fg;
  int answer_col;
  // The cursor first stands on answer_col and moves here after each key that does not end the
  // prompt.
  int resting_col;
  bool click_on_early_enter;
  int hint_row;
  int hint_col;
  std::string_view hint;
};

// The cursor rests at column 48, one to the right of the echoed letter in column 47; in the cancel
// form it rests on the letter itself.
constexpr PromptLayout transmit_prompt{.row = 23,
                                       .question_col = 11,
                                       .question = "DO YOU WANT TO TRANSMIT (Y OR N) ?",
                                       .question_fg = colour::red,
                                       .answer_col = 47,
                                       .resting_col = 48,
                                       .click_on_early_enter = true,
                                       .hint_row = 15,
                                       .hint_col = 15,
                                       .hint = "Just hit Y then <ENTER> to transmit the observation"};
constexpr PromptLayout cancel_prompt{.row = 22,
                                     .question_col = 10,
                                     .question = "DO YOU WANT TO CANCEL (Y OR N)?",
                                     .question_fg = colour::white,
                                     .answer_col = 44,
                                     .resting_col = 44,
                                     .click_on_early_enter = false,
                                     .hint_row = 23,
                                     .hint_col = 3,
                                     .hint = "Just hit Y then <ENTER> to cancel the observation"};

}  // namespace

void clock_line_with_gmt(console::Console& con, int row, std::string& gmt_hhmm) {
  // The line has to be drawn before the cells are read, or gmt_hhmm would receive what stood on
  // the row earlier.
  shared::show_clock_line(con, row);
  // Read back what the line shows, so the digits are exactly those on the screen.
  gmt_hhmm.clear();
  // Columns 19 to 22 are read, so a line showing 1754Z there gives "1754".
  for (int col = gmt_col; col < gmt_col + 4; ++col) gmt_hhmm += static_cast<char>(con.video().cell(row, col).code);
}

void redraw_one_minute_screen(console::Console& con, const ReportState& state) {
  shared::draw_one_minute_screen(con);
  // show_report_rows sets no colours, so they are chosen here, after the frame has been drawn and
  // before the rows go over it.
  con.set_colour(colour::white, colour::black);
  show_report_rows(con, report_rows(ReportOccasion::one_minute_redrawn, state));
  shared::write_at(con, 19, 67, "GENOB");
  shared::write_at(con, 21, 68, "TWR");
  shared::write_at(con, 23, 67, "EDIT");
  shared::write_at(con, 19, 74, " CMD");
}

void show_signed_on_menu(console::Console& con) {
  con.set_colour(colour::white, colour::black);
  // Columns 64 to 77 are erased before the menu is drawn; the other way round, the blanks would
  // wipe out any label the menu puts there.
  blanks_at(con, 17, 64, 14);
  show_menu(con, Menu::one_minute_signed_on);
}

void show_report_rows(console::Console& con, const ReportRows& rows) {
  // The blanks cover columns 2 to 77, so a shorter new text leaves no tail of the old one. Row 14
  // gets no such erase and relies on its own text to cover what was there.
  if (rows.blank_row_13_first) blanks_at(con, 13, 2, static_cast<int>(report_row_width));
  shared::line_at(con, 13, 2, rows.row_13);
  shared::line_at(con, 14, 2, rows.row_14);
}

void confirmation_prompt(console::Console& con, Confirmation variant) {
  const PromptLayout& p = variant == Confirmation::transmit ? transmit_prompt : cancel_prompt;
  con.set_colour(p.question_fg, colour::black);
  shared::write_at(con, p.row, p.question_col, p.question);
  show_block_cursor(con, p.row, p.answer_col);

  // Y, N, Enter asks again, because N resets the flag; a further Y, Enter returns.
  bool confirmed = false;  // only the last key before Enter counts
  for (;;) {
    const std::string key = con.wait_key();
    // As an unsigned value, a code above 127 counts as printable below instead of turning negative
    // and passing for a control key.
    auto c = static_cast<unsigned char>(key[0]);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    con.set_colour(colour::black, colour::light_cyan);
    con.locate(p.row, p.answer_col);
    // The cursor goes back to the same cell for each key, so a new letter replaces the last one.
    // Enter and control keys print nothing and leave the letter standing.
    if (c >= 32) con.print_cp437(std::string(1, static_cast<char>(c)));

    if (c == 13) {
      if (confirmed) break;
      if (p.click_on_early_enter) shared::error_click(con);
      con.set_colour(colour::yellow, colour::light_cyan);
      shared::write_at(con, p.hint_row, p.hint_col, p.hint);
    } else {
      // A control key also withdraws an earlier Y: Y, Escape, Enter brings the hint.
      if (c < 32) shared::error_click(con);
      confirmed = c == 'Y';
    }
    show_block_cursor(con, p.row, p.resting_col);
  }
}

void show_speci_generation(console::Console& con, std::string_view text) {
  shared::clear_work_area(con);
  text_at(con, 16, 2, "SPECI GENERATION", colour::white);
  blanks_at(con, 17, 3, 57);
  shared::write_at(con, 18, 20, "TORNADIC REMARK");
  con.set_colour(colour::black, colour::light_cyan);
  // The two rows of blanks paint the field light cyan from column 5 to 49, so they must precede
  // the text.
  blanks_at(con, 20, 5, 45);
  blanks_at(con, 21, 5, 45);
  shared::write_at(con, 20, 5, text);
  con.set_colour(colour::blinking, colour::light_cyan);
  // Printed without a new position, so the blinking underscore follows directly after the last
  // character of the remark.
  con.print_text("_");
  con.pause(3);
}

void show_block_cursor(console::Console& con, int row, int col) { con.locate(row, col, true, 0, 7); }

void text_at(console::Console& con, int row, int col, std::string_view text, int fg) {
  con.set_colour(fg, colour::black);
  shared::line_at(con, row, col, text);
}

void lines_at(console::Console& con, int row, int col, int fg, std::initializer_list<std::string_view> lines) {
  con.set_colour(fg, colour::black);
  shared::lines_from(con, row, col, lines);
}

void request_at(console::Console& con, int row, int col, std::initializer_list<Piece> pieces, int dots_fg,
                std::string_view dots) {
  con.locate(row, col);
  for (const Piece& piece : pieces) {
    set_colour(con, piece);
    con.print_text(piece.text);
  }
  // Callers pass a plain colour from 0 to 15; light magenta, 13, becomes 29 here. The dots keep
  // the background of the last piece.
  con.set_colour(dots_fg + colour::blinking);
  con.print_line(dots);
}

}  // namespace supplement::section3
