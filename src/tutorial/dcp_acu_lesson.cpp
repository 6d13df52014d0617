// The drawn lesson in graphics mode 9: the data collection package (DCP) on the
// left, the acquisition control unit (ACU) on the right, arrows marching from one
// to the other, what the ACU does and contains, and at the end the whole picture
// carried up the screen by the scrolling of the text window (rows 1-24).
#include <string>
#include <string_view>

#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "tutorial/section1.h"

namespace tutorial {
namespace {

using shared::line_at;
using shared::lines_from;
using shared::pieces_at;
using shared::repeated;

// Nine arrowheads, each followed by three blanks.
constexpr std::string_view arrows = "»   »   »   »   »   »   »   »   » ";

// `text` from its character `first` on (1-based), counting characters, not UTF-8 bytes.
std::string_view from_character(std::string_view text, int first) {
  auto continues = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
  std::size_t at = 0;
  for (int skipped = 0; skipped < first - 1 && at < text.size(); ++skipped) {
    ++at;
    while (at < text.size() && continues(at)) ++at;
  }
  return text.substr(at);
}

void blank_rows(console::Console& con, int first, int last, int col, int width) {
  for (int row = first; row <= last; ++row) line_at(con, row, col, repeated(" ", width));
}

void introduce_dcp(console::Console& con) {
  con.set_screen_mode(9);
  con.clear_screen();
  con.set_colour(13);
  line_at(con, 4, 2, "Weather data is collected from up to 3 Data Collection Packages (DCPs), which");
  con.tab_to(2);
  con.print_line("contain the individual weather sensors.");
  con.pause(1);
  con.set_colour(15);
  section1::draw_dcp(con);
  con.set_colour(10);
  con.pause(2);
  line_at(con, 7, 13, "DCP");
  con.pause(1);
  lines_from(
      con, 12, 3,
      {"The number of DCPs is dependant on the configuration", "of the airport.  Smaller airports generally only have",
       "one DCP, while larger airports may have two, and in", "some cases, three."});
  con.pause(4);
  shared::enter_prompt(con, 0);
}

// The DCP texts go, the introduction column by column, and the ACU appears.
void introduce_acu(console::Console& con) {
  blank_rows(con, 12, 15, 3, 55);
  con.set_colour(0);
  for (int column = 2; column <= 78; ++column) {
    line_at(con, 4, column, " ");
    line_at(con, 5, column, " ");
    con.delay_ms(section1::erase_column_ms);
  }
  con.set_colour(14);
  line_at(con, 6, 25, "Data from the DCP is then");
  pieces_at(con, 7, 25, {{"transmitted to the ", 14}, {"Acquistion", 12}});
  pieces_at(con, 9, 25, {{"Control Unit ", 12}, {"(ACU)", 15}, {" usually", 14}});
  line_at(con, 10, 25, "via a UHF radio signal.");
  con.set_colour(12);
  line_at(con, 4, 57, "Acquisition Control");
  line_at(con, 5, 65, "Unit");
  section1::draw_acu(con);
}

// Arrowheads march to the right between the DCP and the ACU until any key.
void march_arrows(console::Console& con) {
  con.set_viewport(5, 140, 440, 320, -1, 0);
  con.pause(2);
  con.set_colour(15);
  line_at(con, 23, 1, "<ENTER>");
  con.set_colour(13);
  con.discard_keys();
  for (;;) {
    for (int i = 1; i <= 5; ++i) {
      shared::write_at(con, 8, 22, from_character(arrows, 6 - i));
      con.delay_ms(section1::arrow_frame_ms);
    }
    if (!con.read_key().empty()) return;
  }
}

void acu_tasks(console::Console& con) {
  line_at(con, 23, 1, repeated(" ", 8));
  con.clear_screen();  // only the viewport: the drawings and the DCP texts stay
  con.set_colour(15);
  con.pause(1);
  lines_from(
      con, 12, 3,
      {"The ACU is the central control processor of the VESK", "system. It provides the centralized control. The ACU",
       "contains a microcomputer system, which in turn:"});
  con.print_line();
  con.set_colour(10);
  con.pause(2);
  for (std::string_view line :
       {"  -Controls all Input/Output processes", "  -Processes all weather sensor data and creates       ",
        "   weather reports ", "  -Receives RVR data at required sites.",
        "  -Encodes and transmits METAR and SPECI reports, Daily and Monthly",
        "   Summary Messages (if desired), and SHEF messages.",
        "  -Receives Lightning data via ALDARS (at selected locations)"})
    con.print_line(line);
  con.set_colour(15);
  con.pause(2);
  shared::enter_prompt(con, 0);
}

void acu_contents(console::Console& con) {
  blank_rows(con, 12, 22, 3, 54);
  blank_rows(con, 19, 22, 56, 18);
  con.set_colour(12);
  line_at(con, 12, 3, "  In addition, the ACU also contains:");
  con.print_line();
  con.set_colour(14);
  con.pause(2);
  for (std::string_view line : {"...Modems, to distribute and receive data via", "   telephone lines",
                                "...A Computerized Voice System, which creates telephone",
                                "   messages based on weather conditions, available to ", "   pilots and other users",
                                "...From 2 to 3 pressure sensors", "...The power supply", "...An interface panel"})
    con.print_line(line);
}

// Six line ends; the last four scroll the screen, drawings included, up a row each.
void carry_up(console::Console& con) {
  for (int i = 0; i < 6; ++i) {
    con.delay_ms(section1::carry_up_ms);
    con.print_line();
  }
  con.pause(1);
  con.set_colour(15);
  con.print_line("<ENTER>");
  while (con.read_key() != console::key::enter) {
  }
}

}  // namespace

void run_dcp_acu_lesson(console::Console& con) {
  introduce_dcp(con);
  introduce_acu(con);
  march_arrows(con);
  acu_tasks(con);
  acu_contents(con);
  carry_up(con);
}

}  // namespace tutorial
