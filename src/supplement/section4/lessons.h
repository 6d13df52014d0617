// The longer lessons of section 4, in the order the section runs them.
#pragma once

#include <chrono>

#include "console/console.h"
#include "supplement/section4/section4_screen.h"

namespace supplement::section4 {

// From the SENSOR menu (STAT pressed) back to the section's one-minute screen.
void show_sensor_status_lesson(console::Console& con, SectionState& state);
// From the REVIEW menu to the two-hour archive page's EXIT.
void run_review_lessons(console::Console& con);
// The five-minute observations and two-hour archives, after 5MIN.
void run_five_minute_lessons(console::Console& con);
// The PHONE screen, after CMD and PHONE, up to the end of the conversation.
void run_phone_lesson(console::Console& con);
// The pace of the technician's typing on the PHONE screen: one character every so
// often, whatever the trainee does meanwhile.
inline constexpr std::chrono::milliseconds technician_pace{70};

// Blanks the inside of the frame except the menu grid (rows 4-17, and columns 2-58 of rows 18-23).
void clear_review_area(console::Console& con);

}  // namespace supplement::section4
