// The sensor specifications browser: the list of ten sensors on the left, the
// page of the selected one on the right. Up, Shift+Tab and "8" go to the previous
// sensor, Down, Tab and "2" to the next, both wrapping round; Esc leaves.
#include <string>
#include <string_view>

#include "shared/screen_text.h"
#include "tutorial/section1.h"
#include "tutorial/sensor_pages.h"

namespace tutorial {
namespace {

using console::key::extended;
namespace scan = console::scan;

constexpr int page_count = 10;

void show_page(console::Console& con, int position) {
  const auto& pages = sensor_pages();
  for (int i = 1; i <= page_count; ++i) {
    if (i == position)
      con.set_colour(15, 1);
    else
      con.set_colour(0, 7);
    shared::line_at(con, 2 * i + 1, 3, pages[static_cast<std::size_t>(i - 1)].list_title);
  }
  con.set_colour(0, 0);
  for (int row = 4; row <= 21; ++row) shared::line_at(con, row, 35, shared::repeated(" ", 46));

  const SensorPage& page = pages[static_cast<std::size_t>(position - 1)];
  con.set_colour(15, 0);
  for (const PageLine& line : page.lines) {
    con.locate(line.row, page.column);
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
      con.set_colour(line.pieces[i].fg);
      if (i + 1 == line.pieces.size())
        con.print_line(line.pieces[i].text);
      else
        con.print_text(line.pieces[i].text);
    }
  }
  shared::line_at(con, 4, section1::centred_column(page.heading, 60), page.heading);
}

}  // namespace

namespace section1 {

int centred_column(std::string_view text, int centre) {
  int length = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;  // count characters, not UTF-8 bytes
  int half = length / 2;
  if (length % 2 == 1 && half % 2 == 1) ++half;  // an exact half goes to the even neighbour
  return centre - half;
}

}  // namespace section1

void run_sensor_browser(console::Console& con) {
  con.clear_screen();
  con.set_colour(15);
  // On row 24 of the text window the line end scrolls this up to row 23.
  shared::line_at(con, 24, 3, "Use the arrow keys to view a sensor's specifications; Press <ESC> to exit.");
  int position = 1;
  show_page(con, position);
  for (;;) {
    const std::string key = con.read_key();
    if (key == console::key::escape) return;
    int step = 0;
    if (key == extended(scan::up) || key == extended(scan::shift_tab) || key == "8") step = -1;
    if (key == extended(scan::down) || key == console::key::tab || key == "2") step = 1;
    if (step == 0) continue;
    position = (position - 1 + step + page_count) % page_count + 1;
    show_page(con, position);
  }
}

}  // namespace tutorial
