/*
 * Rewrites the two rows of the latest report, both 70 columns wide for a seven-character time
 * group.
 */
#include "supplement/report_lines.h"

#include <string>

namespace supplement {

void write_report_with_auto(console::Console& con) {
  con.locate(13, 2);
  con.print_text(report_line_start);
  con.print_text(con.shared().report_time_group);
  con.print_line(" AUTO 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155");
}

void write_padded_second_line(console::Console& con) {
  con.locate(14, 2);
  con.print_text(report_second_line);
  // 15 characters of text and 55 blanks make 70.
  con.print_line(std::string(55, ' '));
}

}  // namespace supplement
