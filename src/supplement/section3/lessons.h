// The screens and lessons of section 3, in the order section3_main runs them.
#pragma once

#include <string_view>

#include "console/console.h"
#include "supplement/section3/report_composition.h"

namespace supplement::section3 {

void section3_title(console::Console& con);

// Tornadic SPECIs: the notes, the GENERATE OBS menu, the pair of SPECIs and the closing texts.
void tornadic_notes_screen(console::Console& con);
void generate_obs_introduction(console::Console& con, const ReportState& state);
void tornadic_speci_lesson(console::Console& con, ReportState& state);
void tornadic_closing_texts(console::Console& con);

// System-generated SPECIs: the explanation, then the wind shift shown as pending.
void speci_reports_screens(console::Console& con);
void wind_shift_step(console::Console& con, const ReportState& state);
// The manual SPECI, the ceiling SPECI and its cancelling through the COMMANDS menu.
void speci_cancel_lesson(console::Console& con, const ReportState& state);

// Editing the sky condition; ends in the remarks screen lesson.
void sky_edit_lesson(console::Console& con, const ReportState& state);
void remarks_screen_lesson(console::Console& con, std::string_view tornadic_remark);

}  // namespace supplement::section3
