/*
 * Checks the report texts as plain strings, without a console. One ReportState is carried from the
 * hourly report through a beginning and an ending SPECI, and each step edits what the previous one
 * left, so the calls must keep that order. Ending an event also fills the shared remarks, from
 * which the ending SPECI and its remarks field are composed. The later tests start from that
 * finished state and derive wind shift texts, overprint columns and padded screen rows from it.
 */
#include "supplement/section3/report_composition.h"

#include <gtest/gtest.h>

namespace {

using namespace supplement::section3;

// Dereferences the lookup result unchecked, so it may be called only with '7', '8' or '9'; other
// keys have to be tested through the lookup itself.
TornadicEvent event(char key) { return *tornadic_event_for_key(key); }

TEST(HourlyReport, DropsAutoAndClosesLineOneWithTheTemperatureGroup) {
  auto state = hourly_report("241756Z");
  EXPECT_EQ(state.report_line_1, "METAR KQZV 241756Z 18017KT 10SM BKN080 21/04 A3001 RMK AO2 SLP155 T02110044");
  EXPECT_EQ(state.report_line_1.size(), 75u);
  EXPECT_EQ(state.report_line_2, "RVRNO          ");
  EXPECT_EQ(state.tornadic_remark, "");
}

TEST(TornadicEvents, OnlyTheThreeSpecialCriteriaKeysNameAnEvent) {
  EXPECT_EQ(event('7').name, "TORNADO");
  EXPECT_EQ(event('8').name, "WATERSPOUT");
  EXPECT_EQ(event('9').name, "FUNNEL CLOUD");
  for (char key : {'1', '5', '6', 'T', '\r'}) EXPECT_FALSE(tornadic_event_for_key(key)) << key;
}

// The event minutes are separate from the transmission times: the first case ends at minute 12 but
// is sent at 1814, so the remark says E12 while the report time says 1814.
struct TornadicCase {
  char key;
  std::string day, begin_hhmm, end_hhmm;  // clock line at the two transmissions
  std::string mm1, mm2;
  std::string beginning_line_1, remark, ending_line_1, ending_line_2, ending_remarks_field;
};

class TornadicPair : public testing::TestWithParam<TornadicCase> {};

TEST_P(TornadicPair, BeginningAndEndingSpeciTexts) {
  const auto& c = GetParam();
  auto e = event(c.key);
  auto state = hourly_report("241756Z");
  console::SharedValues shared;

  begin_tornadic_event(state, e, c.mm1);
  compose_beginning_speci(state, e, c.day, c.begin_hhmm);
  EXPECT_EQ(state.report_line_1, c.beginning_line_1);
  EXPECT_EQ(state.report_line_2, "AO2 RVRNO");
  EXPECT_EQ(remarks_field_text(state.tornadic_remark), "RMK " + std::string(e.name) + " B" + c.mm1 + " AO2");

  // Must come before the ending SPECI is composed, since it stores the two halves of the remark in
  // the shared values. Joined by one blank they equal the remark kept in the state.
  end_tornadic_event(state, shared, e, c.mm1, c.mm2);
  EXPECT_EQ(state.tornadic_remark, c.remark);
  EXPECT_EQ(shared.tornadic_begin_remark + " " + shared.tornadic_end_remark, c.remark);
  compose_ending_speci(state, shared, c.day, c.end_hhmm);
  EXPECT_EQ(state.report_line_1, c.ending_line_1);
  EXPECT_EQ(state.report_line_2, c.ending_line_2);
  EXPECT_EQ(ending_remarks_field_text(shared), c.ending_remarks_field);
}

INSTANTIATE_TEST_SUITE_P(Examples, TornadicPair,
                         testing::Values(
                             // A tornado on day 24 begun at minute 07, ended at 12, transmitted at 18:07 and 18:14.
                             TornadicCase{'7', "24", "1807", "1814", "07", "12",
                                          "SPECI KQZV 241807Z 18017KT 10SM +FC BKN080 21/04 A3001 RMK TORNADO B07",
                                          "TORNADO B07 TORNADO E12",
                                          "SPECI KQZV 241814Z 18017KT 10SM BKN080 21/04 A3001 RMK TORNADO B07    ",
                                          "TORNADO E12 AO2 RVRNO", "RMK TORNADO B07 TORNADO E12 AO2"},
                             // A waterspout is "+FC" as well.
                             TornadicCase{'8', "03", "2359", "0001", "59", "01",
                                          "SPECI KQZV 032359Z 18017KT 10SM +FC BKN080 21/04 A3001 RMK WATERSPOUT B59",
                                          "WATERSPOUT B59 WATERSPOUT E01",
                                          "SPECI KQZV 030001Z 18017KT 10SM BKN080 21/04 A3001 RMK WATERSPOUT B59    ",
                                          "WATERSPOUT E01 AO2 RVRNO", "RMK WATERSPOUT B59 WATERSPOUT E01 AO2"},
                             // A funnel cloud gives "FC"; begun and ended within one minute the minutes are equal;
                             // 09:05 gives 0905 and 05.
                             TornadicCase{'9', "07", "0905", "0905", "05", "05",
                                          "SPECI KQZV 070905Z 18017KT 10SM FC BKN080 21/04 A3001 RMK FUNNEL CLOUD B05",
                                          "FUNNEL CLOUD B05 FUNNEL CLOUD E05",
                                          "SPECI KQZV 070905Z 18017KT 10SM BKN080 21/04 A3001 RMK FUNNEL CLOUD B05    ",
                                          "FUNNEL CLOUD E05 AO2 RVRNO", "RMK FUNNEL CLOUD B05 FUNNEL CLOUD E05 AO2"}),
                         [](const auto& info) { return std::string("key_") + info.param.key; });

// The ending tornadic SPECI of the example, transmitted at 18:14 on day 24.
struct AfterTornado : testing::Test {
  void SetUp() override {
    auto e = event('7');
    state = hourly_report("241756Z");
    begin_tornadic_event(state, e, "07");
    compose_beginning_speci(state, e, "24", "1807");
    end_tornadic_event(state, shared, e, "07", "12");
    compose_ending_speci(state, shared, "24", "1814");
  }
  ReportState state;
  console::SharedValues shared;
};

TEST_F(AfterTornado, WindShiftSpeciTakesItsDayFromTheLastReportAndItsTimeFromTheClockLine) {
  // A last report of day 31 while the clock line says 00:20: the day is not corrected.
  auto last = state;
  // "SPECI KQZV " takes 11 characters, so the two day digits stand at offset 11.
  last.report_line_1.replace(11, 2, "31");
  auto speci = wind_shift_speci(last, shared.tornadic_end_remark, "0020");
  EXPECT_EQ(speci.line_1, "SPECI KQZV 310020Z 18017KT 10SM BKN080 21/04 A3001 RMK TORNADO B07    ");
  EXPECT_EQ(speci.line_2, "TORNADO E12 AO2 WSHFT 0020 RVRNO");
  EXPECT_EQ(speci.remarks_field, "RMK TORNADO B07 TORNADO E12 AO2 WSHFT 0020");
  // Screen columns are two more than string offsets because the report is drawn from column 2: the
  // wind group at offset 19 appears in column 21.
  EXPECT_EQ(speci.shifted_wind_column, 21);
  EXPECT_EQ(speci.line_1.substr(speci.shifted_wind_column - 2, 5), "18017");
  // The trailing blanks wipe out " WSHFT 0020", 11 characters that the pending remark had added.
  EXPECT_EQ(withdrawn_remarks_field_text(state.tornadic_remark), "RMK TORNADO B07 TORNADO E12 AO2            ");
}

TEST_F(AfterTornado, PendingWindShiftLineTwoIsPaddedToTheLengthOfLineOne) {
  auto speci = wind_shift_speci(state, shared.tornadic_end_remark, "1820");
  auto rows = wind_shift_pending_rows(speci);
  EXPECT_FALSE(rows.blank_row_13_first);
  EXPECT_EQ(rows.row_13, speci.line_1);
  EXPECT_EQ(rows.row_14.size(), speci.line_1.size());
  EXPECT_EQ(rows.row_14, padded("TORNADO E12 AO2 WSHFT 1820 RVRNO", speci.line_1.size()));
}

// The sky group is at offset 32, hence column 34. The hourly report gives the same column because
// METAR and SPECI are equally long and neither line holds a weather group.
TEST_F(AfterTornado, CeilingOverprintStandsOnTheSkyGroupOfLineOne) {
  int col = ceiling_overprint_column(state.report_line_1);
  EXPECT_EQ(col, 34);
  EXPECT_EQ(state.report_line_1.substr(col - 2, 6), "BKN080");
  EXPECT_EQ(ceiling_overprint_column(hourly_report("241756Z").report_line_1), 34);
}

TEST_F(AfterTornado, DisplayVariantsOfTheReportRows) {
  const std::string blanks_to_76_after_line_2(76 - state.report_line_2.size(), ' ');
  struct Case {
    ReportOccasion occasion;
    bool blank_first;
    std::string row_13, row_14;
  };
  const std::string line_1_76 = state.report_line_1 + std::string(76 - state.report_line_1.size(), ' ');
  const std::string line_2_76 = state.report_line_2 + blanks_to_76_after_line_2;
  // Padding depends on what was on the rows before. A withdrawn wind shift, for example, puts 21
  // characters where 32 stood, so row 14 is filled up to 76.
  for (const auto& c : {
           Case{ReportOccasion::one_minute_redrawn, false, state.report_line_1, state.report_line_2},
           Case{ReportOccasion::beginning_speci_shown, true, state.report_line_1, state.report_line_2},
           Case{ReportOccasion::ending_speci_shown, false, state.report_line_1, state.report_line_2},
           Case{ReportOccasion::wind_shift_withdrawn, false, state.report_line_1, line_2_76},
           Case{ReportOccasion::ceiling_pending, true, state.report_line_1, line_2_76},
           Case{ReportOccasion::ceiling_cancelled, false, line_1_76, line_2_76},
       }) {
    auto rows = report_rows(c.occasion, state);
    EXPECT_EQ(rows.blank_row_13_first, c.blank_first) << static_cast<int>(c.occasion);
    EXPECT_EQ(rows.row_13, c.row_13) << static_cast<int>(c.occasion);
    EXPECT_EQ(rows.row_14, c.row_14) << static_cast<int>(c.occasion);
  }
  EXPECT_EQ(line_2_76.size(), 76u);
}

}  // namespace
