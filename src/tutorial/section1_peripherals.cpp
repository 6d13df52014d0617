// The peripherals: a purple banner across the top, the list of what the
// peripherals set consists of, and then the OID and the one-minute screen it shows.
#include <string_view>

#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "tutorial/section1.h"

namespace tutorial::section1 {
namespace {

using shared::line_at;
using shared::repeated;

constexpr int banner_bg = 5;

struct BannerRow {
  std::string_view text;  // seventy characters
  int fg;
};

// Each row is two blanks, seventy characters on purple and eight blanks, written
// without line ends so that one row runs on into the next.
void banner(console::Console& con) {
  const std::string blank_row(70, ' ');
  const BannerRow rows[] = {
      {blank_row, 15},
      {"  After data is processed in the ACU, its output is sent to the last  ", 15},
      {"  major component of VESK -                                           ", 15},
      {"                          The Peripherals Set                         ", 10},
      {blank_row, 10},
  };
  for (const auto& [text, fg] : rows) {
    con.set_colour(7, 0);
    con.print_text("  ");
    con.set_colour(fg, banner_bg);
    con.print_text(text);
    con.set_colour(7, 0);
    con.print_text(repeated(" ", 8));
  }
  con.print_text(repeated(" ", 80));
}

}  // namespace

void peripherals_screen(console::Console& con) {
  banner(con);
  con.pause(3);
  con.print_line();
  con.print_line();
  con.set_colour(10, 0);
  line_at(con, 8, 5, "The Peripherals Set consists of:");
  con.set_palette(4, 44);
  con.pause(1);
  con.print_line();
  con.set_colour(4, 0);
  for (std::string_view line :
       {"- The Operator Interface Devices (OID) ", "- Monochrome Video Display Units (VDU)", "- Airline Displays",
        "- Other Agency Provided Equipment, which", "  is used by Air Traffic Controllers"}) {
    con.tab_to(7);
    con.print_line(line);
  }
  con.print_line();
  shared::enter_prompt(con, 0);
}

void oid_screen(console::Console& con) {
  con.locate(16, 1);
  con.print_line();
  con.set_colour(14);
  for (std::string_view line : {"The OID displays the current", "one-minute observation data,",
                                "and is your primary       ", "interactive device."})
    con.print_line(line);
  line_at(con, 10, 9, "The Operator Interface Devices (OID)");
  con.set_colour(11);
  con.pause(5);
  line_at(con, 10, 50, "- - - - - - ┐");
  for (const int row : {12, 14, 16}) {
    con.pause(1);
    line_at(con, row, 62, "│");
  }
  con.pause(1);
  shared::lines_from(con, 18, 56,
                     {"┌────────────┐", "│ One        │", "│  Minute    │", "│   Screen   │", "└────────────┘"});
  con.pause(2);
  shared::enter_prompt(con, 0);
}

}  // namespace tutorial::section1
