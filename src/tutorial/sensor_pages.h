// The ten pages of the sensor specifications browser, as data.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace tutorial {

// A piece of a page line in its foreground colour; the page background is black.
struct PagePiece {
  int fg;
  std::string_view text;
};

// The pieces follow one another from the page's column; the last one ends the line.
struct PageLine {
  int row;
  std::vector<PagePiece> pieces;
};

struct SensorPage {
  std::string_view list_title;  // 28 characters, centred with blanks
  std::string_view heading;     // centred on column 60 of row 4
  int column;
  std::vector<PageLine> lines;
};

const std::array<SensorPage, 10>& sensor_pages();

}  // namespace tutorial
