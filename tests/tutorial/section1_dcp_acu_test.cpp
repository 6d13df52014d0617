// The drawn lesson of section 1 in mode 9: the DCP and ACU drawings, the marching
// arrows, the partial clear of the viewport, the scrolling that carries the
// picture up, and the curtains that close over it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "section1_fixture.h"

namespace {

using namespace section1_testing;
using testing_support::row_text;
using testing_support::shows;
using testing_support::text_at;

// A sample point in 0-based screen pixels, unlike the 1-based text rows and columns. The label
// goes into the failure message, to tell which part of the drawing is wrong.
struct Pixel {
  int x, y, colour;
  const char* what;
};

// Points of the DCP drawing (outline, painted parts and the black window of sensor 5).
const Pixel dcp_pixels[] = {
    {25, 125, 15, "base plate corner"},    {31, 126, 12, "base plate paint"},   {174, 129, 12, "base plate right end"},
    {31, 131, 0, "below the plate"},       {25, 122, 15, "sensor 1 stem"},      {25, 115, 15, "sensor 1 box"},
    {45, 107, 15, "sensor 2 box"},         {62, 117, 15, "sensor 3 left half"}, {68, 117, 15, "sensor 3 right half"},
    {65, 100, 15, "sensor 3 mast"},        {52, 89, 15, "sensor 3 left cup"},   {78, 90, 15, "sensor 3 right cup"},
    {95, 115, 15, "sensor 4 box"},         {103, 104, 15, "sensor 4 rod"},      {121, 106, 15, "sensor 5 box"},
    {122, 107, 0, "sensor 5 window edge"}, {125, 108, 0, "sensor 5 window"},    {145, 115, 15, "sensor 6"},
    {160, 112, 15, "sensor 7 box"},        {165, 100, 15, "sensor 7 mast"},     {150, 86, 15, "sensor 7 left vane"},
    {180, 86, 15, "sensor 7 right vane"},  {140, 100, 0, "between sensors"},    {200, 128, 0, "right of the plate"},
};

// Points of the ACU drawing.
const Pixel acu_pixels[] = {
    {450, 70, 15, "cabinet corner"},
    {452, 72, 15, "cabinet paint"},
    {589, 249, 15, "cabinet paint"},
    {457, 82, 8, "display"},
    {460, 100, 0, "display line"},
    {462, 100, 8, "display between lines"},
    {585, 100, 0, "display edge"},
    {470, 135, 0, "lamp strip"},
    {456, 143, 14, "grille tile"},
    {457, 143, 0, "grille tile"},
    {456, 144, 0, "grille tile"},
    {457, 144, 14, "grille tile"},
    {581, 180, 14, "grille far corner"},
    {520, 155, 0, "grille box"},
    {470, 190, 15, "drawer"},
    {499, 184, 8, "drawer front"},
    {520, 190, 8, "drawer front"},
    {520, 197, 0, "drawer line"},
    {471, 216, 0, "switch 1"},
    {520, 220, 0, "switch 2"},
    {569, 226, 0, "switch 3"},
    {500, 220, 15, "between switches"},
    {452, 228, 15, "above the vents"},
    {460, 232, 8, "vents"},
    {470, 233, 0, "vent line"},
    {485, 233, 8, "between vent lines"},
    {570, 241, 0, "last vent line"},
    {449, 150, 0, "left of the cabinet"},
    {591, 150, 0, "right of the cabinet"},
};

// Each pixel, `dy` rows higher than drawn.
void expect_pixels(console::Console& con, const auto& pixels, int dy = 0) {
  // With dy = 70, the base plate corner listed at (25,125) is looked for at (25,55). The tables
  // can so be used again after the picture has scrolled.
  for (const Pixel& p : pixels) EXPECT_EQ(con.pixel(p.x, p.y - dy), p.colour) << p.what << " at " << p.x << "," << p.y;
}

// True when some pixel of the cell's 8x14 block has `colour`.
bool cell_drawn(console::Console& con, int row, int col, int colour) {
  // Turns a 1-based cell into 0-based pixels: row 7, column 13 covers y 84 to 97 and x 96 to 103.
  // This looks at the picture itself, while shows() looks at the text cells, so the two together
  // prove that a text is both recorded and drawn.
  for (int y = (row - 1) * 14; y < row * 14; ++y)
    for (int x = (col - 1) * 8; x < col * 8; ++x)
      if (con.pixel(x, y) == colour) return true;
  return false;
}

// The fifteen lamps: some light red at or next to each centre.
void expect_lamps(console::Console& con, int dy = 0) {
  for (const int y : {122, 125, 128})
    for (const int x : {465, 485, 495, 510, 520}) {
      // A lamp counts as lit when one of the nine pixels around its centre is light red, so its
      // exact shape and a shift by one pixel do not matter.
      bool lit = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int ddy = -1; ddy <= 1; ++ddy) lit = lit || con.pixel(x + dx, y + ddy - dy) == 12;
      EXPECT_TRUE(lit) << "lamp at " << x << "," << y;
    }
}

TEST_F(Section1, DcpDrawingWithItsTexts) {
  // Two keys lead here: Enter on the name screen, then x to decline the sensor specifications.
  script_to(at_dcp);
  // True means that the script ran out while the section was still waiting, so the screen stands
  // as it was at that stop.
  EXPECT_TRUE(run());
  // Stops the test here if the mode is wrong, since the pixel checks below make sense only in the
  // graphics mode.
  ASSERT_EQ(vm().mode, console::ScreenMode::graphics);
  expect_pixels(con, dcp_pixels);
  // The same point is listed with colour 15 in the ACU table, so it tells whether the cabinet has
  // been drawn.
  EXPECT_EQ(con.pixel(452, 72), 0);  // no ACU yet
  EXPECT_TRUE(
      shows(vm(), 4, 2, "Weather data is collected from up to 3 Data Collection Packages (DCPs), which", 13, 0));
  EXPECT_TRUE(shows(vm(), 5, 2, "contain the individual weather sensors.", 13, 0));
  EXPECT_TRUE(shows(vm(), 7, 13, "DCP", 10, 0));
  EXPECT_TRUE(cell_drawn(con, 7, 13, 10));
  EXPECT_TRUE(shows(vm(), 12, 3, "The number of DCPs is dependant on the configuration", 10, 0));
  EXPECT_TRUE(shows(vm(), 15, 3, "some cases, three.", 10, 0));
  EXPECT_TRUE(shows(vm(), 23, 1, "<ENTER>", 15, 0));
}

TEST_F(Section1, AcuDrawingAndTheRadioLink) {
  script_to(at_arrows);
  EXPECT_TRUE(run());
  // The DCP has to survive while the introduction is erased and the ACU is drawn.
  expect_pixels(con, dcp_pixels);
  expect_pixels(con, acu_pixels);
  expect_lamps(con);
  const auto& v = vm();
  // Only 56 columns are compared because the ACU's label starts at column 57 of this row.
  EXPECT_EQ(text_at(v, 4, 1, 56), std::string(56, ' '));  // the introduction is gone
  // The first letter of the introduction stood in this cell in colour 13. Its pixels must be gone
  // too, not just its character code.
  EXPECT_FALSE(cell_drawn(con, 4, 2, 13));
  EXPECT_EQ(row_text(v, 12), "");
  EXPECT_EQ(row_text(v, 15), "");
  EXPECT_TRUE(shows(v, 4, 57, "Acquisition Control", 12, 0));
  EXPECT_TRUE(shows(v, 5, 65, "Unit", 12, 0));
  EXPECT_TRUE(shows(v, 6, 25, "Data from the DCP is then", 14, 0));
  EXPECT_TRUE(shows(v, 7, 25, "transmitted to the ", 14, 0));
  EXPECT_TRUE(shows(v, 7, 44, "Acquistion", 12, 0));
  EXPECT_TRUE(shows(v, 9, 25, "Control Unit ", 12, 0));
  EXPECT_TRUE(shows(v, 9, 38, "(ACU)", 15, 0));
  EXPECT_TRUE(shows(v, 9, 43, " usually", 14, 0));
  EXPECT_TRUE(shows(v, 10, 25, "via a UHF radio signal.", 14, 0));
  EXPECT_TRUE(shows(v, 23, 1, "<ENTER>", 15, 0));
}

TEST_F(Section1, ArrowsMarchRightOneColumnAFrame) {
  std::set<int> first_columns;
  // Each pass replays the section from the start and stops it 0.03 seconds later than the pass
  // before. The twenty snapshots span 0.57 seconds, enough to meet each position of the arrows.
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE(k);
    // A fresh device and console for each pass, because a script is used up once it has run.
    testing_support::ScriptedDevice device;
    console::Console c(device);
    for (int i = 0; i < at_arrows; ++i) device.wait(plenty).key(moves_on[i]);
    device.wait(plenty + k * 0.03);
    // The arrows march until a key comes, so the script has to run out in the middle of them.
    EXPECT_THROW(tutorial::run_section1(c), testing_support::ScriptExhausted);
    const auto& v = device.video();
    // Columns count from 1, so 0 can stand for no arrowhead found. The search ends at the first
    // hit.
    int first = 0;
    for (int col = 22; col <= 26 && !first; ++col)
      if (v.cell(8, col).code == 0xAF) first = col;
    // Without a first arrowhead the column arithmetic below would mean nothing, so this pass stops
    // and prints the screen.
    ASSERT_NE(first, 0) << testing_support::screen_dump(v);
    // From the first arrowhead on, one every four columns, in colour 13, to column 54 at most.
    for (int col = first; col <= 80; ++col) {
      // With the first arrowhead at column 23 the row continues at 27, 31 and so on to 51; the
      // next would be 55, past the limit. Starting at 22 it reaches 54 exactly.
      const bool arrow = (col - first) % 4 == 0 && col <= 54;
      // Up to column 51 the gaps must be blank as well. From column 52 on, only the arrowheads are
      // compared.
      if (col < 52 || arrow) {
        EXPECT_EQ(v.cell(8, col).code, arrow ? 0xAF : ' ') << col;
      }
      if (arrow) {
        EXPECT_EQ(v.cell(8, col).fg, 13);
      }
    }
    first_columns.insert(first);
  }
  // The pattern repeats every four columns, so the snapshots must yield these four starting
  // columns and no fifth. The set drops the repeats.
  EXPECT_EQ(first_columns, (std::set<int>{22, 23, 24, 25}));
}

TEST_F(Section1, AnyKeyEndsTheArrows) {
  // A space, a letter, Enter and Escape are each tried in a run of their own.
  for (const std::string k : {" ", "x", "\r", "\x1b"}) {
    SCOPED_TRACE(k);
    testing_support::ScriptedDevice device;
    console::Console c(device);
    for (int i = 0; i < at_arrows; ++i) device.wait(plenty).key(moves_on[i]);
    // The key comes after the arrows have been marching, and the long wait after it lets the next
    // screen finish.
    device.wait(plenty).key(k).wait(plenty);
    EXPECT_THROW(tutorial::run_section1(c), testing_support::ScriptExhausted);
    EXPECT_TRUE(shows(device.video(), 12, 3, "The ACU is the central control processor of the VESK", 15, 0));
  }
}

TEST_F(Section1, ViewportClearLeavesTheDrawingsAndTheirTexts) {
  // One key more than for the arrows: the x that ends them.
  script_to(at_acu_tasks);
  EXPECT_TRUE(run());
  expect_pixels(con, dcp_pixels);
  expect_pixels(con, acu_pixels);
  expect_lamps(con);
  const auto& v = vm();
  EXPECT_TRUE(shows(v, 7, 13, "DCP", 10, 0));
  EXPECT_TRUE(cell_drawn(con, 7, 13, 10));
  EXPECT_TRUE(shows(v, 6, 25, "Data from the DCP is then", 14, 0));
  // The text cells could still hold the words after their pixels had been wiped, so the picture is
  // checked as well.
  EXPECT_TRUE(cell_drawn(con, 6, 25, 14));
  EXPECT_TRUE(shows(v, 4, 57, "Acquisition Control", 12, 0));
  EXPECT_EQ(v.cell(8, 22).code, 0xAF);  // the arrows stand above the viewport
  EXPECT_TRUE(shows(v, 12, 3, "The ACU is the central control processor of the VESK", 15, 0));
  EXPECT_TRUE(shows(v, 14, 3, "contains a microcomputer system, which in turn:", 15, 0));
  EXPECT_EQ(row_text(v, 15), "");
  EXPECT_TRUE(shows(v, 16, 1, "  -Controls all Input/Output processes", 10, 0));
  EXPECT_TRUE(shows(v, 17, 1, "  -Processes all weather sensor data and creates       ", 10, 0));
  EXPECT_TRUE(shows(v, 20, 1, "  -Encodes and transmits METAR and SPECI reports, Daily and Monthly", 10, 0));
  EXPECT_TRUE(shows(v, 22, 1, "  -Receives Lightning data via ALDARS (at selected locations)", 10, 0));
  EXPECT_TRUE(shows(v, 23, 1, "<ENTER>", 15, 0));
}

TEST_F(Section1, ScrollingCarriesThePictureUpFiveRows) {
  script_to(at_acu_contents);
  EXPECT_TRUE(run());
  // A text row is 14 pixels high, so five rows make 70 pixels. The highest listed point, the
  // cabinet corner at y = 70, lands on the top line of the screen.
  constexpr int up = 5 * 14;
  expect_pixels(con, dcp_pixels, up);
  expect_pixels(con, acu_pixels, up);
  expect_lamps(con, up);
  const auto& v = vm();
  // The text cells must move along with the pixels: the label goes from row 7 to 2, the sentence
  // from 6 to 1 and the arrows from 8 to 3.
  EXPECT_TRUE(shows(v, 2, 13, "DCP", 10, 0));
  EXPECT_TRUE(shows(v, 1, 25, "Data from the DCP is then", 14, 0));
  EXPECT_EQ(v.cell(3, 22).code, 0xAF);
  EXPECT_TRUE(shows(v, 7, 3, "  In addition, the ACU also contains:", 12, 0));
  EXPECT_TRUE(shows(v, 9, 1, "...Modems, to distribute and receive data via", 14, 0));
  EXPECT_TRUE(shows(v, 12, 1, "   messages based on weather conditions, available to ", 14, 0));
  EXPECT_TRUE(shows(v, 16, 1, "...An interface panel", 14, 0));
  for (int row = 17; row <= 22; ++row) EXPECT_EQ(row_text(v, row), "") << row;
  EXPECT_TRUE(shows(v, 23, 1, "<ENTER>", 15, 0));
  EXPECT_EQ(row_text(v, 24), "");
  // Row 24 is y 322 to 335. Its pixels are checked because scrolled remains of the drawing would
  // not show in the row's text.
  for (int y = 23 * 14; y < 24 * 14; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(con.pixel(x, y), 0) << x << "," << y;
}

TEST_F(Section1, OnlyEnterEndsTheDrawnLesson) {
  script_to(at_acu_contents);
  // Space, a letter, Escape and a keypad digit. Had one of them ended the lesson, the curtains
  // would have closed and the text mode followed.
  dev.keys(" x").key(console::key::escape).keypad('5').wait(plenty);
  EXPECT_TRUE(run());
  EXPECT_EQ(vm().mode, console::ScreenMode::graphics);
  EXPECT_TRUE(shows(vm(), 23, 1, "<ENTER>", 15, 0));
}

TEST_F(Section1, CurtainsCloseOverThePicture) {
  script_to(at_acu_contents);
  // The first pair is blanked at once and one more after each step, so 20 full steps give 21
  // pairs; the extra half step keeps the check clear of a step's edge.
  dev.key("\r").wait(20.5 * tutorial::section1::curtain_step_ms / 1000.0);  // 21 column pairs
  EXPECT_TRUE(run());
  // Columns 1-21 and 60-80 are blank by now. They end at x = 167 and begin again at x = 472, so
  // these two points are the inner edges of the curtains.
  for (int y = 0; y < 24 * 14; ++y)
    for (const int x : {0, 100, 167, 472, 520, 639}) ASSERT_EQ(con.pixel(x, y), 0) << x << "," << y;
  // This is the cabinet paint listed at (452,72), 70 pixels higher after the scrolling.
  EXPECT_EQ(con.pixel(452, 2), 15);  // the cabinet's left edge, column 57, is still there
  EXPECT_EQ(con.pixel(31, 56), 0);   // the left end of the base plate is gone
}

// The curtains on a screen covered by a drawing: after eleven column pairs the
// columns 1-11 and 70-80 are blank and the middle still drawn; at the end rows
// 1-24 are blank, row 25 is untouched and the text window is the whole screen.
TEST(CurtainWipe, ClosesFromBothSidesToTheMiddle) {
  // Fills the whole 640x350 screen with colour 9, so that each pixel the wipe has reached differs
  // from those it has not.
  auto covered = [](console::Console& c) {
    c.set_screen_mode(9);
    c.draw_line(0, 0, 639, 349, 9, console::LineKind::filled_box);
    c.set_colour(15);
  };
  testing_support::ScriptedDevice halfway;
  console::Console c1(halfway);
  covered(c1);
  halfway.wait(10.5 * tutorial::section1::curtain_step_ms / 1000.0);
  // The wipe paces itself on the device, so it is cut off when the scripted time runs out and
  // leaves its halfway state to look at.
  EXPECT_THROW(tutorial::curtain_wipe(c1), testing_support::ScriptExhausted);
  for (const int y : {0, 200, 335}) {
    // Column 11 ends at x = 87 and column 70 starts at x = 552, so each pair of neighbouring
    // points straddles one curtain's edge.
    EXPECT_EQ(c1.pixel(87, y), 0);
    EXPECT_EQ(c1.pixel(88, y), 9);
    EXPECT_EQ(c1.pixel(551, y), 9);
    EXPECT_EQ(c1.pixel(552, y), 0);
  }

  testing_support::ScriptedDevice done;
  console::Console c2(done);
  covered(c2);
  done.wait(plenty);
  // With time to spare the wipe returns by itself and asks for no key.
  tutorial::curtain_wipe(c2);
  for (int y = 0; y < 24 * 14; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(c2.pixel(x, y), 0) << x << "," << y;
  // Row 25 starts at y = 336, below the wiped area, so the box must still show here.
  EXPECT_EQ(c2.pixel(0, 340), 9);
  EXPECT_EQ(c2.window_top(), 1);
  EXPECT_EQ(c2.window_bottom(), 25);
}

}  // namespace
