// Section 1, the system overview lessons: what VESK is, what it measures, the
// optional sensor specifications browser, the drawn lesson on the data
// collection packages (DCP) and the acquisition control unit (ACU), the
// peripherals and the OID. `run_section1` (screens.h) runs the screens in order;
// this header is what the section's files share.
#pragma once

#include <string_view>

#include "console/console.h"

namespace tutorial {

// The drawn DCP and ACU lesson in graphics mode 9; returns with its last screen shown.
void run_dcp_acu_lesson(console::Console& con);
// Two curtains of blanks close from both sides to the middle, one column pair at a time.
void curtain_wipe(console::Console& con);
// The list of ten sensors and the page of the one selected; returns on Esc.
void run_sensor_browser(console::Console& con);

namespace section1 {

// The screens of the section, in the order `run_section1` shows them.
void title_slide(console::Console& con);      // "What is VESK?" sliding off to the right
void name_screen(console::Console& con);      // the blinking capitals spelling VESK
void what_vesk_does(console::Console& con);   // ends by scrolling the blue screen away
void measures_screen(console::Console& con);  // what the sensors measure and what is calculated
void sensor_offer(console::Console& con);     // "S" opens the sensor specifications
void peripherals_screen(console::Console& con);
void oid_screen(console::Console& con);
[[noreturn]] void close_of_section(console::Console& con);  // "M" main menu, "C" section 2

// Drawings of the DCP/ACU lesson, in mode 9 at their fixed place on the screen.
void draw_dcp(console::Console& con);
void draw_acu(console::Console& con);

// The column at which `text` stands centred on `centre`: half its length is
// rounded to the nearest whole number, a half going to the even neighbour.
int centred_column(std::string_view text, int centre);

// Pacing of the animations that would otherwise run faster than the eye.
inline constexpr int slide_step_ms = 25;
inline constexpr int scroll_step_ms = 20;
inline constexpr int erase_column_ms = 10;
inline constexpr int arrow_frame_ms = 90;
inline constexpr int carry_up_ms = 150;
inline constexpr int curtain_step_ms = 15;

}  // namespace section1
}  // namespace tutorial
