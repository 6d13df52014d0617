/*
 * Builds the text of the sample report as a tornadic event begins, ends and is followed by a wind
 * shift; nothing here writes to the screen. ReportState carries the current lines and the remark
 * from step to step, while the separate begin and end remarks are kept in SharedValues. Each begin
 * or end function must run before the matching compose function, which reads the remark it stored.
 * report_rows then turns the state into rows for a given occasion.
 */
#include "supplement/section3/report_composition.h"

#include <array>

namespace supplement::section3 {

namespace {

// The fixed groups of the sample observation, blanks included.
constexpr std::string_view full_groups = " 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155 T02110044";
// The beginning SPECI puts the present weather between this piece and sky_to_remarks; the blanks
// at their edges are the only separators.
constexpr std::string_view wind_and_visibility = " 18017KT 10SM ";
constexpr std::string_view sky_to_remarks = " BKN080 21/04 A3001 RMK ";
constexpr std::string_view groups_to_remarks = " 18017KT 10SM BKN080 21/04 A3001 RMK ";

constexpr std::array<TornadicEvent, 3> events = {{
    {'7', "TRNDO", "TORNADO", "+FC", "CANNOT START TRNDO WITH WTRSP OR FUNNL ACTIVE"},
    {'8', "WTRSP", "WATERSPOUT", "+FC", "CANNOT START WTRSP WITH TRNDO OR FUNNL ACTIVE"},
    {'9', "FUNNL", "FUNNEL CLOUD", "FC", "CANNOT START FUNNL WITH TRNDO OR WTRSP ACTIVE"},
}};

std::string cat(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (auto piece : pieces) text += piece;
  return text;
}

// Gives 18 characters for a two-digit day and four-digit time, as in "SPECI KQZV 211234Z".
// wind_shift_speci cuts the line at these positions.
std::string speci_heading(std::string_view day, std::string_view hhmm) { return cat({"SPECI KQZV ", day, hhmm, "Z"}); }

// 1-based position of the first `group` in `line`, plus one for the line's start at column 2.
int column_on_row(std::string_view line, std::string_view group) {
  // A missing group gives 0, which cannot be mistaken for a found one, since those start at column
  // 2.
  auto at = line.find(group);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 2;
}

}  // namespace

std::optional<TornadicEvent> tornadic_event_for_key(char key) {
  for (const auto& event : events)
    if (event.key == key) return event;
  return std::nullopt;
}

ReportState hourly_report(std::string_view report_time_group) {
  return {cat({"METAR KQZV ", report_time_group, full_groups}), "RVRNO          ", ""};
}

// The result always ends in " AO2"; the remarks screen cuts off exactly those four characters to
// insert the sky remark.
std::string remarks_field_text(std::string_view tornadic_remark) { return cat({"RMK ", tornadic_remark, " AO2"}); }

void begin_tornadic_event(ReportState& state, const TornadicEvent& event, std::string_view mm1) {
  state.tornadic_remark = cat({event.name, " B", mm1});
}

void compose_beginning_speci(ReportState& state, const TornadicEvent& event, std::string_view day,
                             std::string_view hhmm) {
  state.report_line_1 = cat(
      {speci_heading(day, hhmm), wind_and_visibility, event.present_weather, sky_to_remarks, state.tornadic_remark});
  state.report_line_2 = "AO2 RVRNO";
}

void end_tornadic_event(ReportState& state, console::SharedValues& shared, const TornadicEvent& event,
                        std::string_view mm1, std::string_view mm2) {
  shared.tornadic_begin_remark = cat({event.name, " B", mm1});
  shared.tornadic_end_remark = cat({event.name, " E", mm2});
  // Both halves name the event, as in "TORNADO B12 TORNADO E20".
  state.tornadic_remark = cat({shared.tornadic_begin_remark, " ", shared.tornadic_end_remark});
}

void compose_ending_speci(ReportState& state, const console::SharedValues& shared, std::string_view day,
                          std::string_view hhmm) {
  // The four blanks erase the end of the longer beginning SPECI, where its present weather stood.
  state.report_line_1 = cat({speci_heading(day, hhmm), groups_to_remarks, shared.tornadic_begin_remark, "    "});
  state.report_line_2 = cat({shared.tornadic_end_remark, " AO2 RVRNO"});
}

std::string ending_remarks_field_text(const console::SharedValues& shared) {
  return cat({"RMK ", shared.tornadic_begin_remark, " ", shared.tornadic_end_remark, " AO2"});
}

// Leaves `state` untouched, so withdrawing the pending report only needs the stored lines again.
// The last report line must have at least 10 characters, or substr throws.
WindShiftSpeci wind_shift_speci(const ReportState& state, std::string_view tornadic_end_remark, std::string_view hhmm) {
  std::string_view last = state.report_line_1;
  // Characters 11-13 are a blank and the last report's day; from 19 on, everything behind its time group.
  auto day = last.substr(10, 3);
  auto rest = last.size() > 18 ? last.substr(18) : std::string_view{};
  std::string shift_remark = cat({"WSHFT ", hhmm});
  WindShiftSpeci speci;
  speci.line_1 = cat({"SPECI KQZV", day, hhmm, "Z", rest});
  speci.line_2 = cat({tornadic_end_remark, " AO2 ", shift_remark, " RVRNO"});
  speci.remarks_field = cat({"RMK ", state.tornadic_remark, " AO2 ", shift_remark});
  // With the usual 18-character heading, "18017" is at offset 19 and thus in column 21.
  speci.shifted_wind_column = column_on_row(speci.line_1, "18017");
  return speci;
}

std::string withdrawn_remarks_field_text(std::string_view tornadic_remark) {
  // The 12 blanks cover the 11 characters of a withdrawn " WSHFT 1234".
  return remarks_field_text(tornadic_remark) + std::string(12, ' ');
}

int ceiling_overprint_column(std::string_view report_line_1) { return column_on_row(report_line_1, "BKN080"); }

ReportRows report_rows(ReportOccasion occasion, const ReportState& state) {
  const auto& line_1 = state.report_line_1;
  const auto& line_2 = state.report_line_2;
  switch (occasion) {
    case ReportOccasion::one_minute_redrawn:
    case ReportOccasion::ending_speci_shown:
      return {false, line_1, line_2};
    case ReportOccasion::beginning_speci_shown:
      return {true, line_1, line_2};
    case ReportOccasion::wind_shift_withdrawn:
      // Padding lets a shorter line erase what a longer pending report left on the row.
      return {false, line_1, padded(line_2, report_row_width)};
    case ReportOccasion::ceiling_pending:
      return {true, line_1, padded(line_2, report_row_width)};
    case ReportOccasion::ceiling_cancelled:
      return {false, padded(line_1, report_row_width), padded(line_2, report_row_width)};
  }
  // Reached only for a value outside the cases above.
  return {};
}

ReportRows wind_shift_pending_rows(const WindShiftSpeci& speci) {
  // The second row becomes at least as wide as the first.
  return {false, speci.line_1, padded(speci.line_2, speci.line_1.size())};
}

std::string padded(std::string_view text, std::size_t width) {
  std::string line(text);
  // Longer text is returned whole, never cut to `width`.
  if (line.size() < width) line.append(width - line.size(), ' ');
  return line;
}

}  // namespace supplement::section3
