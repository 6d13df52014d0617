// The tornadic SPECI practice: the trainee picks TRNDO, WTRSP or FUNNL, transmits
// the beginning SPECI, and ends the same event with a second SPECI. Every wait of
// the lesson runs the clock line that remembers its GMT time, so the reports carry
// the time the trainee last saw; some waits answer wrong keys as the terminal does.
#include <algorithm>
#include <cctype>

#include "shared/prompts.h"
#include "supplement/section3/lessons.h"
#include "supplement/section3/section3_screens.h"

namespace supplement::section3 {

namespace {

using namespace colour;

constexpr std::string_view transmitting = "TRANSMITTING OBSERVATION";

// The GMT time the clock line showed last, and the GMT day of that same moment, so
// that a report confirmed after midnight does not pair the new day with the old time.
struct GmtReading {
  std::string hhmm;
  std::string day;
};

// The clock line on row 2 in the current colours, noting what it showed.
void refresh_clock(console::Console& con, GmtReading& gmt) {
  clock_line_with_gmt(con, 2, gmt.hhmm);
  gmt.day = con.clock_date().substr(3, 2);
}

ClockRefresh yellow_clock(GmtReading& gmt) {
  return [&gmt](console::Console& con) {
    con.set_colour(yellow, black);
    refresh_clock(con, gmt);
  };
}

// One pass of the lesson's wait loops: the clock line with its GMT time, then a key.
std::string read_key_with_clock(console::Console& con, GmtReading& gmt) {
  yellow_clock(gmt)(con);
  return con.read_key();
}

std::string minutes_of(const GmtReading& gmt) { return gmt.hhmm.substr(2, 2); }

std::string lower_case(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

TornadicEvent choose_event(console::Console& con, GmtReading& gmt) {
  for (;;) {
    const std::string key = read_key_with_clock(con, gmt);
    if (key == "5") {
      shared::error_click(con);
      text_at(con, 23, 2, "TORNADIC SPECI NOT ACTIVE/SPECI ACTIVE", light_red);
    } else if (key.size() == 1) {
      if (auto event = tornadic_event_for_key(key[0])) return *event;
    }
  }
}

void explain_before_transmission(console::Console& con, const TornadicEvent& event) {
  lines_at(con, 22, 3, yellow, {"VESK will now immediately generate a SPECI report based "});
  shared::line_at(con, 23, 3, "on your " + lower_case(event.name) + " observation.");
  shared::enter_prompt(con, 6);
  lines_at(con, 22, 3, yellow,
           {"You would now enter any optional remarks such as        ",
            "location or movement,                                   "});
  shared::enter_prompt(con, 6);
  shared::pieces_at(
      con, 22, 3,
      {{"After the ", yellow, black}, {"XMIT", white}, {" key is pressed, you will be requested to ", yellow}});
  text_at(con, 23, 3, "verify that the SPECI should be transmitted,", yellow);
  shared::enter_prompt(con, 6);
  shared::pieces_at(
      con, 22, 3,
      {{"Or, to cancel the SPECI, pressing the ", yellow, black}, {"ABORT ", white}, {"key         ", yellow}});
  text_at(con, 23, 3, "will abort the process.                                 ", yellow);
  shared::enter_prompt(con, 6);
}

// XMIT, or ABORT first, which only explains itself and waits for XMIT without the clock.
void wait_for_first_transmit(console::Console& con, GmtReading& gmt) {
  request_at(con, 22, 3,
             {{"So, to transmit this SPECI, hit the ", yellow, black}, {"XMIT ", white}, {"key now", yellow}}, yellow,
             "...   ");
  text_at(con, 23, 3, "(We'll skip any remarks in this practice)               ", white);
  for (;;) {
    const std::string key = read_key_with_clock(con, gmt);
    if (key == "1") return;
    if (key == "6") break;
  }
  con.set_colour(light_green, light_red);
  shared::line_at(con, 22, 3, "This merely aborts the SPECI, and returns to the one   ");
  shared::pieces_at(con, 23, 3,
                    {{"minute screen.  Hit the ", light_green, light_red},
                     {"XMIT", white, light_red},
                     {" key to see what VESK does.", light_green, light_red}});
  wait_for_keypad_key(con, '1', {});
}

void transmit_prompt(console::Console& con) {
  con.set_colour(red, black);
  blanks_at(con, 22, 3, 56);
  blanks_at(con, 23, 3, 56);
  confirmation_prompt(con, Confirmation::transmit);
}

void show_transmitting(console::Console& con) {
  con.set_colour(red + blinking, black);
  shared::write_at(con, 2, 27, transmitting);
}

// The trainee reads a page and strikes Enter while the clock line runs in yellow on
// whatever background the page left.
void enter_with_clock(console::Console& con, GmtReading& gmt) {
  shared::enter_prompt(con, 4);
  for (;;) {
    con.set_colour(yellow);
    refresh_clock(con, gmt);
    if (con.read_key() == console::key::enter) break;
  }
  shared::enter_prompt(con, 5);
}

void transmit_beginning_speci(console::Console& con, ReportState& state, const TornadicEvent& event, GmtReading& gmt) {
  con.show_cursor(false);
  con.pause(2);
  redraw_one_minute_screen(con, state);
  compose_beginning_speci(state, event, gmt.day, gmt.hhmm);
  con.set_colour(white, black);
  show_report_rows(con, report_rows(ReportOccasion::beginning_speci_shown, state));
  shared::write_at(con, 10, 17, remarks_field_text(state.tornadic_remark));
  shared::write_at(con, 8, 17, event.present_weather);
  show_transmitting(con);

  con.set_colour(green, dark_grey);
  con.pause(1);
  shared::lines_from(con, 16, 3,
                     {"After the SPECI is transmitted, you are returned to the ",
                      "one-minute screen...notice the changes to the screen.   ",
                      "The flashing message at the top of the screen indicates ",
                      "that the report is being transmitted.  There is no edit ",
                      "time as with hourly reports or system-generated SPECIs. ",
                      "The remarks section of the screen contains the          ",
                      "appropriate remarks, and the last transmitted report    ",
                      "becomes the SPECI with the appropriate remarks.         "});
  con.pause(2);
  enter_with_clock(con, gmt);

  blanks_at(con, 16, 3, 57);
  blanks_at(con, 17, 3, 77);
  shared::clear_work_area(con);
  lines_at(con, 16, 3, light_red,
           {"If you follow the same procedure, you will end the SPECI",
            "phenomenon.  In order to start another SPECI event, you ",
            "must first end the current one...VESK will not end a    ",
            "Tornadic SPECI event automatically with a new one       ",
            "starting.  If you need to add an additional event, such ",
            "as a second tornado, you will have to put it into the   ",
            "remarks section. Editing the Tornadic remarks of a SPECI",
            "will cause another SPECI to be immediately transmitted. "});
  con.pause(2);
  enter_with_clock(con, gmt);
}

void wait_for_genob_to_end(console::Console& con, GmtReading& gmt) {
  blanks_at(con, 16, 3, 57);
  blanks_at(con, 17, 3, 57);
  shared::clear_work_area(con);
  text_at(con, 18, 3, "Now...to end the event, follow the same procedure as you", yellow);
  shared::pieces_at(con, 19, 3,
                    {{"did to start the event.  Begin by hitting the ", yellow}, {"GENOB ", white}, {"key ", yellow}});
  request_at(con, 20, 3, {{"from the menu", yellow}}, yellow, "...                                        ");
  blanks_at(con, 2, 27, 24);  // the transmitting message goes

  for (;;) {
    const std::string key = read_key_with_clock(con, gmt);
    if (key == "8") return;
    // The other keys from "2" to ";" bring the hint; "1" and everything else are ignored.
    if (key.size() == 1 && key[0] > '1' && key[0] < '<')
      text_at(con, 22, 3, "Just hit the GENOB key from the menu", white);
  }
}

void wait_for_same_event(console::Console& con, const TornadicEvent& event, GmtReading& gmt) {
  show_menu(con, Menu::generate_observation);
  shared::clear_work_area(con);
  request_at(con, 18, 3, {{"Now hit the appropriate special criteria key", light_green, black}}, light_green);

  std::string message;  // the last refusal
  for (;;) {
    const std::string key = read_key_with_clock(con, gmt);
    const auto pressed = key.size() == 1 ? tornadic_event_for_key(key[0]) : std::nullopt;
    if (pressed && pressed->key != event.key) {
      shared::error_click(con);
      message = pressed->refusal;
    }
    text_at(con, 23, 2, message, red);
    if (pressed && pressed->key == event.key) return;
  }
}

void transmit_ending_speci(console::Console& con, ReportState& state, GmtReading& gmt) {
  con.show_cursor(false);
  con.set_colour(white, black);
  con.clear_screen();
  redraw_one_minute_screen(con, state);
  show_transmitting(con);
  con.set_colour(white, black);
  compose_ending_speci(state, con.shared(), gmt.day, gmt.hhmm);
  show_report_rows(con, report_rows(ReportOccasion::ending_speci_shown, state));
  shared::write_at(con, 10, 17, ending_remarks_field_text(con.shared()));
  shared::write_at(con, 8, 17, cleared_present_weather);
  con.pause(2);
}

}  // namespace

void tornadic_speci_lesson(console::Console& con, ReportState& state) {
  GmtReading gmt;

  const TornadicEvent event = choose_event(con, gmt);
  const std::string mm1 = minutes_of(gmt);
  begin_tornadic_event(state, event, mm1);
  show_speci_generation(con, state.tornadic_remark);
  explain_before_transmission(con, event);
  wait_for_first_transmit(con, gmt);
  transmit_prompt(con);
  transmit_beginning_speci(con, state, event, gmt);

  wait_for_genob_to_end(con, gmt);
  wait_for_same_event(con, event, gmt);
  con.set_colour(white, black);
  blanks_at(con, 23, 2, 50);
  end_tornadic_event(state, con.shared(), event, mm1, minutes_of(gmt));
  show_speci_generation(con, state.tornadic_remark);

  request_at(con, 22, 3, {{"Now press the key which will transmit", white, black}}, light_red);
  wait_for_keypad_key(con, '1', yellow_clock(gmt));  // ABORT and the rest are ignored now
  blanks_at(con, 22, 3, 56);
  blanks_at(con, 23, 3, 56);
  confirmation_prompt(con, Confirmation::transmit);
  transmit_ending_speci(con, state, gmt);
}

}  // namespace supplement::section3
