// The reports of section 3 and every text composed from them.
//
// All texts come from the fixed groups of the sample observation and three time
// inputs: the report time group, the GMT hours and minutes the clock line showed
// last (hhmm, four digits) and the day of the month (two digits). The section's
// main flow owns a ReportState and hands it to its lessons; the two remarks of the
// last completed tornadic event are shared values and travel with every hand-over.
// Everything here is a pure function of its arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/shared_values.h"

namespace supplement::section3 {

struct ReportState {
  std::string report_line_1;    // first display line of the last transmitted report, row 13
  std::string report_line_2;    // second display line, row 14
  std::string tornadic_remark;  // remark of the current or last tornadic event
};

// The three Special Criteria keys of the GENERATE OBS menu.
struct TornadicEvent {
  char key;                          // keypad key '7', '8' or '9'
  std::string_view menu_label;       // TRNDO, WTRSP, FUNNL
  std::string_view name;             // TORNADO, WATERSPOUT, FUNNEL CLOUD
  std::string_view present_weather;  // +FC or FC
  std::string_view refusal;          // the terminal's answer to this key while another event is active
};

// The event of a Special Criteria key; nullopt for any other key.
std::optional<TornadicEvent> tornadic_event_for_key(char key);

// The METAR as it reads once an observer has signed on: line 1 of 75 characters,
// line 2 "RVRNO" and ten blanks; no tornadic remark.
ReportState hourly_report(std::string_view report_time_group);

// "RMK " + remark + " AO2": the remarks field of the one-minute screen.
std::string remarks_field_text(std::string_view tornadic_remark);

// The event begins at minute `mm1`: the remark becomes e.g. "TORNADO B07".
void begin_tornadic_event(ReportState& state, const TornadicEvent& event, std::string_view mm1);

// The beginning SPECI, once its transmission is confirmed, becomes the last report.
void compose_beginning_speci(ReportState& state, const TornadicEvent& event, std::string_view day,
                             std::string_view hhmm);

// The same event ends at minute `mm2`: the complete remark, and the shared
// beginning and ending remarks of the last completed event.
void end_tornadic_event(ReportState& state, console::SharedValues& shared, const TornadicEvent& event,
                        std::string_view mm1, std::string_view mm2);

// The ending SPECI, once its transmission is confirmed, becomes the last report.
void compose_ending_speci(ReportState& state, const console::SharedValues& shared, std::string_view day,
                          std::string_view hhmm);
// The remarks field after the ending SPECI: both remarks of the event.
std::string ending_remarks_field_text(const console::SharedValues& shared);
// The present-weather field after the ending SPECI: the code is cleared.
inline constexpr std::string_view cleared_present_weather = "   ";

// The system-generated wind-shift SPECI, only ever shown as pending.
struct WindShiftSpeci {
  std::string line_1;  // its text keeps the wind group 18017
  std::string line_2;
  std::string remarks_field;  // while pending
  int shifted_wind_column;    // where "36027" is printed over the wind group on row 13
};
inline constexpr std::string_view shifted_wind = "36027";
WindShiftSpeci wind_shift_speci(const ReportState& state, std::string_view tornadic_end_remark, std::string_view hhmm);
// The remarks field once the wind-shift SPECI is withdrawn: twelve blanks erase WSHFT hhmm.
std::string withdrawn_remarks_field_text(std::string_view tornadic_remark);

// The ceiling SPECI: the last report shown as pending with "OVC003" over its BKN080.
inline constexpr std::string_view lowered_ceiling = "OVC003";
int ceiling_overprint_column(std::string_view report_line_1);

// What the two report rows show on each occasion. With `blank_row_13_first`, 76
// blanks go to (13,2) before row 13's text. Texts are printed at column 2.
enum class ReportOccasion {
  one_minute_redrawn,
  beginning_speci_shown,
  ending_speci_shown,
  wind_shift_withdrawn,
  ceiling_pending,
  ceiling_cancelled,
};
struct ReportRows {
  bool blank_row_13_first = false;
  std::string row_13;
  std::string row_14;
};
ReportRows report_rows(ReportOccasion occasion, const ReportState& state);
ReportRows wind_shift_pending_rows(const WindShiftSpeci& speci);

// `text` followed by blanks up to `width` characters (longer texts stay as they are).
std::string padded(std::string_view text, std::size_t width);
inline constexpr std::size_t report_row_width = 76;

}  // namespace supplement::section3
