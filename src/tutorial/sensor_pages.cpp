// The sensor pages: a label in blue (9) or red (12) is followed on its row by the
// rest of the line in white (15).
#include "tutorial/sensor_pages.h"

namespace tutorial {
namespace {

// These are the foreground numbers that `show_page` hands to `set_colour` piece by piece. A piece
// carries its own colour, so nothing carries over from one line to the next.
constexpr int white = 15;
constexpr int blue = 9;
constexpr int red = 12;
// Used on the lightning page alone, for the letters that spell out ALDARS: the initials stay white
// and so stand out from the rest of each word.
constexpr int yellow = 14;

// A line of one piece, which is therefore also the last and ends the line. An empty text still
// makes a piece, as on row 19 of the precipitation page. The text is held as a view and not
// copied, so it must outlive the pages; string literals do.
PageLine plain(int row, std::string_view text) { return {row, {{white, text}}}; }
// The two pieces are printed with nothing between them, so `rest` has to bring its own leading
// blank. With the page at column 40, "Speed:" takes columns 40-45, the blank 46, and the value
// starts at 47.
PageLine labelled(int row, int label_fg, std::string_view label, std::string_view rest) {
  return {row, {{label_fg, label}, {white, rest}}};
}

}  // namespace

// The order here is the order of the list on the left: `show_page` puts entry i on row 2 * i + 1,
// so the first is on row 3 and the tenth on row 21. The size must agree with `page_count` in the
// browser, which wraps round by it. If an entry is removed but the size kept, the code still
// compiles and the last page comes out empty.
const std::array<SensorPage, 10>& sensor_pages() {
  // Built on the first call and kept until the program ends, so the vectors are filled once and
  // the returned reference stays valid. Lines must stay on rows 5-21 and within columns 35-80: row
  // 4 belongs to the heading, and `show_page` blanks only rows 4-21 from column 35, so text
  // outside would stay behind when the next page is shown. A page at column 38 thus has room for
  // 43 characters. List titles need all 28 characters, because they are written over each other to
  // move the highlight. Headings carry no padding, as their column is worked out from their
  // length.
  static const std::array<SensorPage, 10> pages = {{
      {"            Wind            ",
       "Wind Sensor",
       40,
       {labelled(6, blue, "Speed:", " 0 - 125 kts"), plain(7, "Resolution = 1 kt"), plain(8, "Accuracy ±2 kts or 5%"),
        labelled(10, blue, "Direction:", " 0 - 359°"), plain(11, "Resolution = 1°"), plain(12, "Accuracy ±5°"),
        plain(13, "Threshhold = 5 kts")}},
      {"         Visibility         ",
       "Visibility Sensor",
       40,
       {labelled(6, blue, "Visibility:", " 0 to 10 miles"), plain(8, "Reportable values (miles):"),
        plain(9, "  M1/4,  1/4,   1/2,   3/4 "), plain(10, "    1, 1 1/4, 1 1/2, 1 3/4 "),
        plain(11, "    2         2 1/2 "), plain(12, "   3  4  5  6  7  8  9 10"),
        plain(14, "The values: 0, 1/16, and 1/8 may"), plain(15, " be manually entered in the"),
        plain(16, " VISIBILITY and/or TWR fields.")}},
      {"Precipitation Identification",
       "Precipitation Identifier",
       40,
       {plain(6, "Detects 99% of Precipitation"), plain(8, "Accuracy:"), plain(9, "  Rain 90%   Snow 97%"),
        plain(11, "Reports:"), plain(12, " -RA  RA +RA"), plain(13, " -SN  SN +SN"), plain(14, "      UP"),
        plain(15, " FZRA and TS (designated locations)"), plain(17, "Most other valid present weather"),
        plain(18, "codes may be entered manually."), plain(19, "")}},
      {"        Obscurations        ",
       "Obscurations",
       35,
       {plain(6, "Obstructions to vision (Obscurations) are"), plain(7, "not directly measured by VESK, but rather"),
        plain(8, "inferred from measurements of other"), plain(9, "parameters. VESK can report the following:"),
        plain(11, "  BR, FG and HZ (dependent on visibility)"), plain(13, "  FZFG (uses visibility and temperature)"),
        plain(15, "  BLSN - The blowing snow algorithm "), plain(16, "         incorporates a combination of"),
        plain(17, "         temperature, present weather,"), plain(18, "         visibility and wind to"),
        plain(19, "         determine if blowing snow is"), plain(20, "         occuring.")}},
      {"         Ceilometer         ",
       "Ceilometer",
       40,
       {labelled(6, blue, "Height:", " 100 to 12000 feet"), plain(7, "Resolution = 50 feet"),
        plain(8, "Accuracy ±100 feet or 5%")}},
      {"    Temperature/DewPoint    ",
       "Temperature/Dewpoint",
       40,
       {labelled(6, blue, "Temperature:", " -80°F to 130°F"), plain(7, "Accuracy  -58°F to 122°F  ±1°F"),
        plain(8, "            All Others    ±2°F"), labelled(10, blue, "Dewpoint:", " -80°F to +86°F"),
        plain(11, "Accuracy  +30°F to +86°F  ±2°F"), plain(12, "          -10°F to +29°F  ±3°F"),
        plain(13, "          -80°F to -11°F  ±4°F"), labelled(15, red, "Note:", " VESK does not report a dew"),
        plain(16, "      point value if the ambient"), plain(17, "      temperature is -30°F or"),
        plain(18, "      less.")}},
      {"          Pressure          ",
       "Pressure Sensor",
       40,
       {labelled(6, blue, "Pressure:", " 16.9 to 31.5 in. Hg"), plain(7, "Resolution = 0.003 in Hg"),
        plain(8, "Accuracy ±0.02 in Hg")}},
      {"    Liquid Precipitation    ",
       "Liquid Precipitation",
       40,
       {labelled(6, blue, "Amount:", " 0.00 to 10.0 inches per hour"), plain(7, "Resolution = 0.01 inches"),
        plain(8, "Accuracy ±0.02 inches or"), plain(9, "         4% of hourly total")}},
      {"   Freezing Precipitation   ",
       "Freezing Rain Sensor",
       38,
       {plain(6, "The freezing rain sensor uses a        "), plain(7, "vibrating probe to detect the presence"),
        plain(8, "of freezing rain.  It will generate"), plain(9, "FZRA for all positive indications when"),
        plain(10, "the temperature is equal to or below"), plain(11, "36°F.  Freezing rain is ended when no"),
        plain(12, "positive indications have been"), plain(13, "received within the past 15 minutes.")}},
      {"        Thunderstorm        ",
       "Lightning (Thunderstorm) Sensor",
       38,
       {plain(6, "The lightning sensor detects cloud to "),
        plain(7, "cloud (CC) strokes, as well as cloud to"),
        plain(8, "ground (CG) strokes within 30 miles of the"),
        plain(9, "sensor."),
        labelled(11, red, "Criteria:", " 2 CG strikes ≤ 5 miles or"),
        plain(12, "          2 CC strikes detected"),
        plain(13, " ===> TS is added to present weather."),
        plain(15, "          2 CG strikes between 5 and 10"),
        plain(16, "          miles of the site"),
        plain(17, " ===> VCTS is added to present weather."),
        plain(19, "In addition, some locations can obtain"),
        {20, {{white, "lightning data via ALDARS (A"}, {yellow, "utomated"}}},
        {21,
         {{white, "L"},
          {yellow, "ightning "},
          {white, "D"},
          {yellow, "etection "},
          {white, "A"},
          {yellow, "nd "},
          {white, "R"},
          {yellow, "eporting "},
          {white, "S"},
          {yellow, "ystem"},
          {white, ")."}}}}},
  }};
  return pages;
}

}  // namespace tutorial
