// The opening of section 1: the title that slides away, the name of the system
// with its capitals blinking one above the other, and what the system does.
#include <string_view>

#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "tutorial/section1.h"

namespace tutorial::section1 {
namespace {

constexpr std::string_view title = "What is VESK?";

// A word of the system's name at the cursor: its capital blinking light red.
void name_word(console::Console& con, std::string_view word) {
  con.set_colour(28, 1);
  con.print_text(word.substr(0, 1));
  con.set_colour(14, 1);
  con.print_line(word.substr(1));
}

}  // namespace

void title_slide(console::Console& con) {
  con.clear_screen();
  con.set_colour(15, 0);
  shared::line_at(con, 12, 30, title);
  con.pause(2);
  for (int column = 30; column < 30 + 41; ++column) {
    shared::line_at(con, 12, column, title);
    con.delay_ms(slide_step_ms);
    con.clear_screen();
  }
}

void name_screen(console::Console& con) {
  con.set_colour(14, 1);
  con.clear_screen();
  con.locate(3, 1);
  con.tab_to(10);
  con.print_text("VESK stands for ");
  name_word(con, "Versatile");
  con.pause(1);
  constexpr struct {
    std::string_view word;
    double pause;
  } rest[] = {{"Environmental", 1}, {"Sensor", 1}, {"Kit", 2}};
  for (const auto& [word, seconds] : rest) {
    con.tab_to(26);
    name_word(con, word);
    con.pause(seconds);
  }
}

void what_vesk_does(console::Console& con) {
  con.set_colour(15, 1);
  shared::line_at(con, 10, 5, "VESK is a state-of-the-art, automated weather observing system, designed");
  for (std::string_view line : {
           "by Halvard Meteorological Instruments for the National Weather Office,",
           "the Civil Aviation Board and the Armed Forces Weather Service.",
           "",
           "",
           "VESK automatically monitors, processes, archives and reports weather",
           "conditions 24 hours a day.  VESK continuously monitors itself through",
           "the use of self-tests designed to determine validity of data and the",
           "operational status of the sensors.",
       }) {
    if (!line.empty()) con.tab_to(5);
    con.print_line(line);
  }
  shared::enter_prompt(con, 7);
  con.set_colour(15, 0);
  for (int i = 0; i < 40; ++i) {
    con.locate(24, 1);
    con.print_line();
    con.delay_ms(scroll_step_ms);
  }
}

}  // namespace tutorial::section1
