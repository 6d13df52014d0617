// Editing the sky condition: the EDIT menu and its keys, then the trainee types
// over the highlighted sky field until the terminal accepts CLR, which puts the
// field in manual mode. The lesson ends by opening the EDIT menu again for REM.
#include "shared/prompts.h"
#include "supplement/section3/lessons.h"
#include "supplement/section3/section3_screens.h"
#include "supplement/section3/sky_entry.h"

namespace supplement::section3 {

namespace {

using namespace colour;

// Handed to the two waits during which the block cursor stands on a field of the observation, for
// keys 1 and 5; the other waits in this lesson use the default.
const ClockRefresh no_clock{};

// The field covers columns 17 to 63 of row 4 and ends just before column 64, where the menu labels
// are erased.
constexpr int sky_row = 4, field_col = 17, field_width = 47;

// Reads a line typed over the field at (sky_row, field_col), echoed in the current
// colours. The typing never leaves the field; Backspace gives back the character
// that stood beneath. Enter ends the line.
std::string read_sky_field(console::Console& con) {
  std::string beneath;
  // The copy must be made before the first echo, as it is the only record of the covered
  // characters. Index 0 belongs to column 17, index 46 to column 63.
  for (int col = field_col; col < field_col + field_width; ++col)
    beneath += static_cast<char>(con.video().cell(sky_row, col).code);
  std::string typed;
  for (;;) {
    // The column follows from the length typed so far: after "CLR" the cursor stands at column 20.
    show_block_cursor(con, sky_row, field_col + static_cast<int>(typed.size()));
    const std::string key = con.wait_key();
    if (key == console::key::enter) return typed;
    if (key == console::key::backspace) {
      // At the start of the field there is nothing to take back, so the key is ignored.
      if (typed.empty()) continue;
      typed.pop_back();
      con.locate(sky_row, field_col + static_cast<int>(typed.size()));
      // After the removal, the new length is the index of the character to restore. With CLR typed
      // over OVC003, Backspace leaves length 2 and prints the C of OVC at column 19. The copy
      // holds raw screen codes, hence print_cp437.
      con.print_cp437(beneath.substr(typed.size(), 1));
      continue;
    }
    const auto c = static_cast<unsigned char>(key[0]);
    // Ignores keys that arrive as more than one byte, control codes, characters outside printable
    // ASCII, and a 48th character once the field is full.
    if (key.size() != 1 || c < 32 || c > 126 || typed.size() >= field_width) continue;
    typed += key;
    con.print_text(key);
  }
}

// Leads up to the EDIT key and leaves the sky field highlighted with OVC003 in it, which is the
// state that sky_entry types over.
void introduction(console::Console& con) {
  text_at(con, 17, 3, "A few words about editing versus augmenting...", light_red);
  shared::pieces_at(con, 19, 3, {{"Editing ", white}, {"changes the current one-minute data, and places ", light_red}});
  text_at(con, 20, 3, "the sensor in manual mode.", light_red);
  shared::pieces_at(con, 21, 3, {{"Augmenting ", white}, {"adds additional data to VESK. The present", light_red}});
  lines_at(con, 22, 3, light_red,
           {"weather, sky and remarks fields are the only fields that",
            "can be augmented.                                       "});
  shared::enter_prompt(con, 1);

  shared::clear_work_area(con);
  blanks_at(con, 17, 3, 57);
  con.set_colour(light_magenta);
  con.pause(2);
  // Seven lines fill rows 16 to 22, which leaves row 23 free for the key request.
  shared::lines_from(con, 16, 3,
                     {"Now suppose you go outside and discover that there are",
                      "no clouds at 300 feet...in fact the sky is still clear ",
                      "below 12000 feet. You feel that the VESK ceilometer has",
                      "malfunctioned, and is reporting erroneous data.  We will",
                      "discuss later how to turn off report processing for a",
                      "sensor which is reporting bad data.  But for now, you", "should edit the appropriate field"});
  con.pause(3);
  request_at(con, 23, 20, {{"Press the ", yellow}, {"EDIT ", white}, {"key", yellow}}, light_magenta);
  wait_for_keypad_key(con, '2');

  shared::clear_work_area(con);
  blanks_at(con, 16, 3, 56);
  blanks_at(con, 17, 3, 56);
  show_menu(con, Menu::observation_edit);
  con.set_colour(black, light_cyan);
  // The blanks paint the highlight over all 47 columns; the text then covers only the first six,
  // so the rest of the field stays light cyan.
  blanks_at(con, sky_row, field_col, field_width);
  shared::write_at(con, sky_row, field_col, "OVC003");
  show_block_cursor(con, sky_row, field_col);
  con.pause(1);
  shared::clear_work_area(con);
  con.show_cursor(false);
  shared::clear_work_area(con);
}

// Explains the menu keys panel by panel, waiting for Enter after each. Nothing is printed on row 4
// here, so the highlighted field stays in view for the typing that follows.
void edit_menu_keys(console::Console& con) {
  con.set_colour(yellow, black);
  blanks_at(con, 17, 3, 56);
  lines_at(con, 18, 3, yellow,
           {"The first field on the screen, which just happens to be ",
            "sky condition, is highlighted, awaiting your input.  To ",
            "move the cursor to other fields, you can use either the "});
  shared::pieces_at(con, 21, 3,
                    {{"cursor keys, or the ", yellow},
                     {"PREV ", white},
                     {"(for previous)", yellow},
                     {" or ", yellow},
                     {"NEXT", white},
                     {".  These ", yellow}});
  lines_at(con, 22, 3, yellow, {"keys are disabled for this exercise, but will work on", "your VESK system."});
  shared::enter_prompt(con, 1);

  shared::clear_work_area(con);
  text_at(con, 16, 3, "A few other keys of interest on this menu screen are:", light_green);
  shared::pieces_at(con, 18, 3, {{"RESET ", white}, {"- Used to toggle between the automatic processing ", yellow}});
  // lines_from sets no colours, so these lines come out in the yellow of the last piece above.
  // Changing that piece's colour would change them too.
  shared::lines_from(con, 19, 3,
                     {"output, and the manually edited value of the selected",
                      "parameter. In other words, if you enter a value into the",
                      "field, this key will toggle between the VESK reported", "value, and the value you enter."});
  con.pause(2);
  blanks_at(con, 23, 3, 56);
  shared::enter_prompt(con, 1);

  shared::clear_work_area(con);
  shared::pieces_at(con, 18, 3, {{"REPRO ", white}, {"- Used to show the effects of any modifications", yellow}});
  shared::lines_from(con, 19, 3,
                     {"you make to the one-minute screen.  If you edit a value,",
                      "and it effects other parameters, this key will show how",
                      "they are effected. For example, a visibility under seven",
                      "miles would cause Fog, Freezing Fog, Blowing Snow, Mist ",
                      "or Haze to be reported in the present weather field."});
  con.pause(2);
  shared::enter_prompt(con, 1);

  shared::clear_work_area(con);
  shared::pieces_at(con, 18, 3, {{"REM   ", white}, {"- Displays the remarks screen, and allows you to ", yellow}});
  shared::line_at(con, 19, 3, "edit the remarks field.  This will be discussed shortly.");
  con.pause(2);
  shared::enter_prompt(con, 1);

  shared::clear_work_area(con);
  blanks_at(con, 15, 59, 21);
  blanks_at(con, 16, 3, 56);
  con.pause(2);
}

void ask_for_clr(console::Console& con) {
  text_at(con, 17, 3, "Now, since the sky condition field is incorrect, type in", light_red);
  shared::pieces_at(con, 18, 3, {{"CLR   ", white}, {"at the prompt, overwriting the OVC003.  Make sure", light_red}});
  // Typing just CLR over OVC003 leaves CLR003 on the screen; three spaces are needed to cover the
  // old digits.
  shared::line_at(con, 19, 3, "to use the space bar to clear any extraneous characters.");
  shared::pieces_at(con, 20, 3,
                    {{"Remember that ", light_red},
                     {"CLR", white},
                     {" in METAR means ", light_red},
                     {"\"clear below 12,000", light_red}});
  shared::line_at(con, 21, 3, "feet.\"");
  shared::pieces_at(con, 23, 3, {{"Strike the ", light_red}, {"<ENTER> ", white}, {"key when finished", light_red}});
}

// Every entry but CLR is answered with the click, the message (if any) and the hint.
void sky_entry(console::Console& con) {
  // Starts as the text that introduction put in the field, and is declared outside the loop so
  // that the same string goes to each attempt.
  std::string field_text = "OVC003";
  for (;;) {
    // The typing is echoed in the current colours, and a rejected entry leaves others set, so the
    // highlight colours are chosen again on each pass.
    con.set_colour(black, light_cyan);
    show_block_cursor(con, sky_row, field_col);
    // The field is not redrawn after a rejection. Each call copies afresh what stands there, so
    // after a rejected CLR the next attempt begins over CLR003 and Backspace brings back those
    // characters.
    const SkyEntryAnswer answer = answer_sky_entry(read_sky_field(con), field_text);
    if (answer.accepted) return;

    // Without this, row 17 would be blanked in the light cyan of the input field.
    con.set_colour(white, black);
    blanks_at(con, 17, 3, 56);
    shared::clear_work_area(con);
    shared::error_click(con);
    text_at(con, 23, 2, answer.message, light_red);
    shared::pieces_at(con, 19, 5,
                      {{"Type ", yellow}, {"CLR   ", white}, {"at the prompt.  Make sure to add spaces", yellow}});
    shared::line_at(con, 20, 5, "to the end, if necessary");
  }
}

void after_clr(console::Console& con) {
  shared::clear_work_area(con);
  blanks_at(con, 17, 3, 56);
  con.pause(1);
  con.set_colour(white, black);
  // Takes the highlight off by blanking in white on black. The 48 columns reach column 64, one
  // past the painted field.
  blanks_at(con, sky_row, field_col, 48);
  shared::write_at(con, sky_row, field_col, "CLR");
  shared::write_at(con, sky_row, 2, "*");  // the field is in manual mode
  con.set_colour(black, light_cyan);
  // The highlight moves to the visibility field on row 6, six columns wide, and its value is
  // printed again because the blanks erase it.
  blanks_at(con, 6, field_col, 6);
  shared::write_at(con, 6, field_col, "10SM");

  con.set_colour(light_magenta, black);
  blanks_at(con, 17, 3, 56);
  shared::lines_from(con, 18, 3,
                     {"Okay...you have successfully edited the sky condition",
                      "field on the one-minute screen.  Notice the cursor has",
                      "moved down to the next field - Visibility.  Since you "});
  shared::pieces_at(
      con, 21, 3,
      {{"do not need to edit any further, press the ", light_magenta}, {"EXIT ", white}, {"key to", light_magenta}});
  request_at(con, 22, 3, {{"complete the editing process", light_magenta}}, light_magenta);
  con.set_colour(black, light_cyan);
  // Printing the request has moved the cursor, so it is put back on the highlighted field before
  // the wait.
  show_block_cursor(con, 6, field_col);
  wait_for_keypad_key(con, '1', no_clock);

  con.show_cursor(false);
  shared::clear_work_area(con);
  show_signed_on_menu(con);
  con.set_colour(white, black);
  // Same steps as when the field was highlighted, now in white on black, so visibility looks
  // unedited again and gets no asterisk.
  blanks_at(con, 6, field_col, 6);
  shared::write_at(con, 6, field_col, "10SM");
  con.pause(2);

  lines_at(con, 17, 3, brown,
           {"Notice the asterisk to the left of the sky condition",
            "field. That indicates that the sensor is in manual mode.",
            "Manual mode will be discussed in the next section, but ",
            "for now it simply means that the field has been edited.",
            "We are about done with this section, but first a few "});
  shared::pieces_at(con, 22, 3, {{"remarks about the remarks screen, so press the ", brown}, {"EDIT ", white}});
  request_at(con, 23, 3, {{"key once again", brown}}, brown);
  wait_for_keypad_key(con, '2');

  shared::clear_work_area(con);
  blanks_at(con, 17, 3, 56);
  show_menu(con, Menu::observation_edit);
  con.set_colour(black, light_cyan);
  // On this second visit to the menu the field is highlighted with CLR, the accepted value,
  // instead of OVC003.
  blanks_at(con, sky_row, field_col, field_width);
  shared::write_at(con, sky_row, field_col, "CLR");
  con.pause(1);
  // The first piece names black because light cyan is still the background from the highlight. The
  // pieces and dots after it name none and so stay on black.
  request_at(con, 20, 15, {{"Now press the ", yellow, black}, {"REM ", white}, {"key", yellow}}, yellow);
  show_block_cursor(con, sky_row, field_col);
  wait_for_keypad_key(con, '5', no_clock);
}

}  // namespace

// The steps run in this order because each builds on the screen the one before it leaves. The
// accepted CLR exists on the screen alone: state is read just for the tornadic remark, which goes
// to the remarks lesson once key 5 has been pressed at the end of after_clr.
void sky_edit_lesson(console::Console& con, const ReportState& state) {
  introduction(con);
  edit_menu_keys(con);
  ask_for_clr(con);
  sky_entry(con);
  after_clr(con);
  remarks_screen_lesson(con, state.tornadic_remark);
}

}  // namespace supplement::section3
