// The program's top level: error trap, leaving handlers, chain_to and the hand-over text.
#include <gtest/gtest.h>

#include "console/console.h"
#include "support/scripted_device.h"

namespace {

using testing_support::ChainRequest;
using testing_support::ScriptedDevice;

// Covers the program's top level and the text that carries shared values from one program to the
// next. run calls a body and returns the status given to end_program; a console error in the body
// goes to the on_error handler, and a LeaveTo drops the body and runs its continuation. chain_to
// encodes the shared values, which the scripted device hands back in a ChainRequest instead of
// starting a program. The hand-over tests then require decode_handover to return exactly what was
// encoded, or nothing at all for text that is malformed or holds values the screens cannot show.
TEST(ConsoleProgram, ErrorTrapGetsTheErrorNumber) {
  ScriptedDevice device;
  console::Console con(device);
  int seen = 0;
  con.on_error([&] {
    seen = con.error_number();
    con.end_program(3);
  });
  EXPECT_EQ(con.run([&] { con.locate(30, 1); }), 3);
  EXPECT_EQ(seen, 5);
}

TEST(ConsoleProgram, LeaveToContinuesAtTheTopLevel) {
  ScriptedDevice device;
  console::Console con(device);
  std::string trail;
  const int status = con.run([&] {
    trail += "a";
    // The throw unwinds the body first; only then does run call the continuation, which adds the b
    // and supplies the status.
    throw console::LeaveTo{[&] {
      trail += "b";
      con.end_program(7);
    }};
  });
  EXPECT_EQ(status, 7);
  EXPECT_EQ(trail, "ab");
}

TEST(ConsoleProgram, ChainToHandsOverTheSharedValues) {
  ScriptedDevice device;
  console::SharedValues values;
  values.section_number = 3;
  values.trainee_initials = "ABC";
  console::Console con(device, values);
  try {
    // On the scripted device a successful chain_to does not return: it throws the request, so
    // reaching FAIL means that no hand-over took place.
    con.chain_to("/opt/vesk/vesksup");
    FAIL();
  } catch (const ChainRequest& chain) {
    EXPECT_EQ(chain.program_path, "/opt/vesk/vesksup");
    // decode_handover returns an optional, so a rejected text also fails this comparison.
    EXPECT_EQ(console::decode_handover(chain.handover), values);
  }
}

TEST(ConsoleProgram, MissingProgramIsError53) {
  ScriptedDevice device;
  // Listed by file name alone, yet it applies to the full path given to chain_to below.
  device.missing_programs.insert("vesksup");
  console::Console con(device);
  int seen = 0;
  con.on_error([&] {
    seen = con.error_number();
    con.end_program(1);
  });
  EXPECT_EQ(con.run([&] { con.chain_to("/opt/vesk/vesksup"); }), 1);
  EXPECT_EQ(seen, 53);
}

TEST(Handover, RoundTripKeepsEveryValue) {
  console::SharedValues values{
      -2, "FUNNEL CLOUD E18", "TORNADO B07", "AB ", "/home/x y%/", "/home/x\ny%/vesktut", "070956Z", 0b1011, 3};
  EXPECT_EQ(console::decode_handover(console::encode_handover(values)), values);
}

// Values forged into a well-formed hand-over: those the screens show must be printable
// in their room, or the hand-over counts as malformed; the paths are never shown.
TEST(Handover, ValuesTheScreensCannotShowAreAFreshStart) {
  using Field = std::string console::SharedValues::*;
  const struct {
    Field field;
    std::string value;
    bool accepted;
  } cases[] = {
      {&console::SharedValues::trainee_initials, "A\x1b[2J", false},
      {&console::SharedValues::trainee_initials, "AB\a", false},
      {&console::SharedValues::trainee_initials, std::string("A\0B", 3), false},
      {&console::SharedValues::trainee_initials, "AB\x7f", false},
      {&console::SharedValues::trainee_initials, "AB\xff", false},
      {&console::SharedValues::trainee_initials, "\u6559", false},  // no CP437 glyph
      // Malformed UTF-8: a lead byte without its continuation, overlong forms of '/', a surrogate, beyond U+10FFFF,
      // a cut sequence, a stray continuation byte.
      {&console::SharedValues::trainee_initials, "\xC3\x28", false},
      {&console::SharedValues::trainee_initials, "\xC0\xAF", false},
      {&console::SharedValues::trainee_initials, "\xE0\x80\xAF", false},
      {&console::SharedValues::trainee_initials, "\xF0\x80\x80\xAF", false},
      {&console::SharedValues::tornadic_end_remark, "\xED\xA0\x80", false},
      {&console::SharedValues::tornadic_end_remark, "\xF4\x90\x80\x80", false},
      {&console::SharedValues::tornadic_begin_remark, "AB\xE2\x94", false},
      {&console::SharedValues::tornadic_begin_remark, "\xA9", false},
      {&console::SharedValues::trainee_initials, std::string(console::initials_room + 1, 'A'), false},
      {&console::SharedValues::trainee_initials, std::string(console::initials_room, 'A'), true},
      {&console::SharedValues::trainee_initials, "\u00c4\u00d6 ", true},  // CP437 has them
      {&console::SharedValues::tornadic_end_remark, "TORNADO E\r5", false},
      {&console::SharedValues::tornadic_begin_remark, "WATERSPOUT B1234", true},
      {&console::SharedValues::tornadic_begin_remark, "WATERSPOUT B12345", false},
      {&console::SharedValues::report_time_group, "070956Z", true},
      {&console::SharedValues::report_time_group, "0709\a6Z", false},
      {&console::SharedValues::report_time_group, "07095Z", false},
      {&console::SharedValues::report_time_group, "AB0956Z", false},
      {&console::SharedValues::program_directory, "/x\x1b\a\xff/", true},
      {&console::SharedValues::other_program_path, std::string("/x\0/vesktut", 12), true},
  };
  for (const auto& c : cases) {
    console::SharedValues values;
    values.section_number = 4;
    values.*c.field = c.value;
    EXPECT_EQ(console::decode_handover(console::encode_handover(values)).has_value(), c.accepted)
        << ::testing::PrintToString(c.value);
    EXPECT_EQ(console::screens_can_show(values), c.accepted);
  }
}

TEST(Handover, LongAndNonAsciiValuesSurviveTheRoundTrip) {
  console::SharedValues long_path;
  long_path.section_number = 2;
  long_path.program_directory = "/" + std::string(1024, 'a') + "/";
  console::SharedValues wide;
  // A byte outside ASCII is escaped as a percent sign and two hex digits, three characters for
  // one, so a limit on the escaped length is reached far sooner than the path's own size suggests.
  for (int i = 0; i < 60; ++i) wide.program_directory += "\u6559\u80b2";  // 360 bytes, 1080 escaped
  for (const auto& values : {long_path, wide})
    EXPECT_EQ(console::decode_handover(console::encode_handover(values)), values);
}

TEST(Handover, MalformedDataIsRejected) {
  const std::string good = console::encode_handover(console::SharedValues{});
  const std::string head = "vesk-handover 2\nsection=2\nsections_done=0\nsection_in_progress=0\n";
  const std::string after_section = good.substr(good.find("sections_done"));
  const std::string after_progress = good.substr(good.find("end_remark"));
  const std::string after_end_remark = good.substr(good.find("begin_remark"));
  const std::string cases[] = {
      "",
      "garbage",
      good.substr(0, good.size() - 1),
      good + "extra=1\n",
      "vesk-handover 1" + good.substr(good.find('\n')),
      "vesk-handover 2\nsection=40000\n" + after_section,
      "vesk-handover 2\nsection=x\n" + after_section,
      "vesk-handover 2\nsection=1\n" + after_progress,
      "vesk-handover 2\nsection=1\nsections_done=16\nsection_in_progress=0\n" + after_progress,
      "vesk-handover 2\nsection=1\nsections_done=-1\nsection_in_progress=0\n" + after_progress,
      "vesk-handover 2\nsection=1\nsections_done=0\nsection_in_progress=5\n" + after_progress,
      head + "end_remark=%G1\n" + after_end_remark,
      head + "end_remark=%4\n" + after_end_remark,
      // Bytes the encoder always escapes, written raw.
      head + "end_remark=\xC3\xA9\n" + after_end_remark,
      head + "end_remark=a\tb\n" + after_end_remark,
      head + "end_remark=" + std::string(4097, 'x') + "\n" + after_end_remark,
  };
  ASSERT_TRUE(console::decode_handover(head + after_progress).has_value());
  for (const auto& text : cases) EXPECT_FALSE(console::decode_handover(text).has_value()) << text;
}

TEST(NumberText, HasTheBlanksOfPrintedNumbers) {
  // A number that is not negative has a blank where the minus sign would stand, and both kinds end
  // with one blank.
  EXPECT_EQ(console::number_text(53), " 53 ");
  EXPECT_EQ(console::number_text(-1), "-1 ");
}

}  // namespace
