// The five-minute observations made up from the clock, the ARC2H command with its
// time entry, and the REV2H page with archive ONE built from the accepted time and
// the fixed archives TWO and THREE.
#include <string>

#include "shared/clock_line.h"
#include "shared/prompts.h"
#include "shared/screen_text.h"
#include "supplement/oid_menu.h"
#include "supplement/section4/archive_time.h"
#include "supplement/section4/five_minute_obs.h"
#include "supplement/section4/lessons.h"

namespace supplement::section4 {

namespace {

using shared::line_at;

constexpr int entry_row = 21;
// The four digit cells are columns 27 to 30, straight after the 18-character prompt that
// show_entry_prompt writes at column 9; rewording or moving the prompt means changing this too.
constexpr int first_digit_col = 27;

// Blanks columns 2 to 58 of the text area and leaves the menu labels, such as ARC2H at column 60,
// alone. The colour stays white on black afterwards.
void clear_lower_rows(console::Console& con) {
  con.set_colour(15, 0);
  for (int row = 16; row <= 23; ++row) blanks_at(con, row, 2, 57);
}

void show_recent_list(console::Console& con, TimePoint now) {
  const auto slots = recent_slots(now);
  con.set_colour(15, 0);
  // Newest first, from the bottom up, each with a wind speed of its own.
  for (int i = 5; i >= 0; --i) {
    const ObservationLines lines = recent_observation(slots[i], wind_speed_text(con.random_fraction()));
    // The slots run oldest first, so index 5 lands on rows 14 and 15 and index 0 on rows 4 and 5.
    const int row = 4 + 2 * i;
    line_at(con, row, 2, lines.first);
    line_at(con, row + 1, 2, lines.second);
  }
}

void recent_observations(console::Console& con) {
  clear_review_area(con);
  con.set_colour(14);
  shared::show_clock_line(con, 2);
  con.set_colour(15);
  // The clock is read once, before the pause, so the whole list follows from a single instant even
  // if a five-minute boundary passes meanwhile.
  const TimePoint now = con.now();
  show_menu(con, Menu::review_five_minutes);
  con.pause(1);
  show_recent_list(con, now);

  con.pause(2);
  say_lines(
      con, 17, 3, 13,
      {"Displayed are the five minute observations for the past",
       "thirty minutes or so.  VESK generates and stores these", "observations in an METAR format, but they are never",
       "transmitted.  The observations are stored for 12 hours."});
  con.pause(3);
  enter_on_border(con);
  clear_lower_rows(con);

  say_lines(con, 17, 3, 10,
            {"In each observation, following the Altimeter, and before",
             "the Remarks, are a series of numbers, which represent",
             "Pressure Altitude, Relative Humidity, Density Altitude,",
             "and Magnetic Wind Direction and Speed, respectively.",
             "These parameters are also archived with the five-minute", "observation."});
  con.pause(2);
  enter_on_border(con);
  clear_lower_rows(con);
  con.pause(2);

  say_lines(
      con, 16, 3, 14,
      {"In the event of an aircraft accident, or severe weather",
       "episode, or if you just wish to store a period of data", "for examination at a later time, VESK allows you to ",
       "archive up to three 2-hour periods of five minute obs.", "VESK will only archive, in this 2-hour 'snapshot',",
       "exactly what is in the database at the time the command", "is issued."});
  say(con, 23, 3, {{11, "To archive a 2-hour period of data, hit the "}, {15, "ARC2H "}, {11, "key"}, dots(11)});
  wait_for_keypad_key(con, '4');
}

// Draws the prompt with the ARC2H label in reverse while the entry is pending; entry_error and
// explain_archives draw it normal again.
void show_entry_prompt(console::Console& con) {
  con.set_colour(0, 15);
  line_at(con, entry_row, 60, "ARC2H");
  con.set_colour(3, 0);
  say(con, entry_row, 9, {{3, "ENTER TIME (LST): "}});
  // HHMM fills the digit cells as a placeholder. Typed digits overwrite it from the left, hence
  // the cursor's return to the first cell.
  con.set_colour(0, 3);
  con.locate(entry_row, first_digit_col);
  con.print_text("HHMM");
  con.locate(entry_row, first_digit_col, true, 0, 7);
}

// Reads digits until Enter; returns them as the trainee left them.
std::string read_entry(console::Console& con) {
  TimeEntry entry;
  for (;;) {
    const std::string key = con.wait_key();
    if (key.size() != 1) continue;
    const char c = key[0];
    if (c == '\b') {
      const int position = entry.rub_out();
      // With nothing to erase, position 0 would point at column 26, inside the prompt.
      if (position == 0) continue;
      con.set_colour(0, 3);
      // Position 4 is column 30. The cell is blanked, not given back its placeholder letter, and
      // the cursor returns to it for the next digit.
      con.locate(entry_row, first_digit_col + position - 1);
      con.print_text(" ");
      con.locate(entry_row, first_digit_col + position - 1);
    } else if (c == '\r') {
      // An entry of any length, even an empty one, is handed over; check_archive_time does the
      // length check.
      return entry.digits();
    } else if (c >= '0' && c <= '9') {
      // A fifth digit gets position 4 again and so overwrites column 30 instead of running on past
      // the field.
      const int position = entry.type_digit(c);
      con.set_colour(0, 3);
      con.locate(entry_row, first_digit_col + position - 1);
      con.print_text(std::string(1, c));
    }
  }
}

// Explains the refusal, then holds the trainee until ARC2H is pressed again. The final clear
// leaves empty rows for the prompt that archive_two_hours draws next.
void entry_error(console::Console& con, TimeVerdict verdict) {
  clear_lower_rows(con);
  con.show_cursor(false);
  con.set_colour(15, 0);
  line_at(con, entry_row, 60, "ARC2H");
  shared::error_click(con);
  if (verdict == TimeVerdict::invalid_time) {
    say(con, 23, 2, {{12, "INVALID TIME"}});
    say(con, 17, 3, {{14, "Try again...Press the "}, {15, "ARC2H"}, {14, " key, then enter a valid time"}});
    say(con, 18, 3, {{14, "at the prompt, followed by the <ENTER> key..."}});
  } else {
    say(con, 23, 2, {{12, "TIME NOT FOUND"}});
    say_lines(con, 17, 3, 14,
              {"VESK only stores 5-Minute data for 12 hours...so the",
               "time you enter at the prompt must be with the previous"});
    say(con, 19, 3, {{14, "12 hours.  Press the "}, {15, "ARC2H"}, {14, " key and try again."}});
  }
  wait_for_keypad_key(con, '4');
  clear_lower_rows(con);
}

ArchiveTime archive_two_hours(console::Console& con) {
  clear_lower_rows(con);
  say_lines(con, 17, 3, 12,
            {"Enter the beginning time (in LST) of the data to be",
             "archived.  The time must be within the last 12 hours and",
             "be based on a 24 hour clock (i.e., 1 pm = 1300, etc.)."});
  // Repeats until a time is accepted, so the caller never sees another verdict. The instructions
  // above are not drawn again after an error.
  for (;;) {
    show_entry_prompt(con);
    const std::string digits = read_entry(con);
    // The clock is read after Enter, so the window is judged when the entry is finished, not when
    // the prompt appeared.
    const ArchiveTime time = check_archive_time(digits, con.now());
    if (time.verdict == TimeVerdict::accepted) return time;
    entry_error(con, time.verdict);
  }
}

void explain_archives(console::Console& con) {
  clear_lower_rows(con);
  line_at(con, entry_row, 60, "ARC2H");
  con.show_cursor(false);
  con.pause(1);
  say_lines(
      con, 19, 3, 10,
      {"A 2 hour archive of 5-Minute observations has been", "written to the system, although no message indicating",
       "this will be given.  Now...let us examine how to", "retrieve data which has been archived."});
  enter_on_border(con);
  clear_lower_rows(con);

  say_lines(con, 16, 3, 14,
            {"VESK stores up to three 2-hour periods of archived data.",
             "When data is archived, data in archive file THREE is",
             "overwritten by data in archive file TWO; data in TWO is",
             "overwritten by data in archive file ONE. The new data is",
             "written to archive file ONE.  When you wish to retrieve",
             "archived data, VESK will display the dates and times of", "the three archived periods."});
  con.pause(3);
  say(con, 23, 3, {{13, "Now press the "}, {15, "REV2H "}, {13, "key"}, dots(13)});
  wait_for_keypad_key(con, '6');
}

// The date comes from the UTC start but the time from the text as typed: 2400 is listed with the
// date of the day that this midnight began, where formatting the start would give 00:00.
std::string archive_one_line(const ArchiveTime& time) {
  return "ONE: " + observation_time(time.start).date + " " + time.shown + " LST";
}

// The list line of a canned archive and its place, plus the two-digit day that show_fixed_archive
// puts into the time groups.
struct FixedArchive {
  int row, col;
  std::string_view line;
  std::string_view day;
};
constexpr FixedArchive archive_two{20, 34, "TWO: 07/02/96 1200 LST", "02"};
// THREE is two letters longer than TWO, so it starts two columns further left and both dates begin
// in column 39.
constexpr FixedArchive archive_three{21, 32, "THREE: 07/09/96 1200 LST", "09"};

void highlight_list_line(console::Console& con, int row, int col, std::string_view line) {
  con.set_colour(0, 15);
  // The bar is 24 columns wide, the length of the THREE line; ONE and TWO have 22 characters, so
  // the blanks complete theirs.
  blanks_at(con, row, col, 24);
  line_at(con, row, col, line);
}

void show_archive_one(console::Console& con, const ArchiveTime& time) {
  // Rows 4 to 15 have room for six observations of two rows. Clearing them removes the
  // instructions and leaves blank rows when there are fewer.
  for (int row = 4; row <= 15; ++row) blanks_at(con, row, 2, 78);
  // The clock is read again here, so slots that came due since the entry are included. A start at
  // 1005 viewed at 1017 gives 1005, 1010 and 1015 on rows 4, 6 and 8.
  const auto slots = archive_one_slots(time.start, con.now());
  highlight_list_line(con, 19, 34, archive_one_line(time));
  con.set_colour(15, 0);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const ObservationLines lines = i == 0 ? archive_first_observation(slots[i])
                                          : archive_later_observation(slots[i], wind_speed_text(con.random_fraction()));
    const int row = 4 + 2 * static_cast<int>(i);
    line_at(con, row, 2, lines.first);
    line_at(con, row + 1, 2, lines.second);
  }
}

void show_fixed_archive(console::Console& con, const FixedArchive& archive) {
  highlight_list_line(con, archive.row, archive.col, archive.line);
  con.set_colour(15, 0);
  line_at(con, 19, 60, "PRINT");
  line_at(con, 19, 74, "PREV ");
  line_at(con, 23, 74, "NEXT ");
  // Day 02 gives groups such as 021800Z, which is the 1200 LST of the list line plus six hours.
  const std::string prefix = "KQZV 5-MIN " + std::string(archive.day);
  line_at(con, 4, 2, prefix + "1800Z 01006KT 10SM BKN050 16/13 A3032 1120 86 1500 360/06 RMK AO2");
  // Nothing clears these rows beforehand, so rows 5 and 7 are filled out to 75 characters to wipe
  // the instructions there; row 7 has 14 characters of text and 61 blanks.
  line_at(con, 5, 2, std::string(75, ' '));
  line_at(con, 6, 2, prefix + "1805Z VRB04KT 6SM HZ FEW035 BKN050 16/13 A3032 1120 86 1500");
  line_at(con, 7, 2, "VRB/04 RMK AO2" + std::string(61, ' '));
  line_at(con, 8, 2, prefix + "1810Z 01007KT 6SM HZ FEW035 BKN050 16/14 A3032 1120 83 1500");
  line_at(con, 9, 2, "360/07 RMK AO2");
  line_at(con, 10, 2, prefix + "1815Z 02009KT 10SM BKN050 16/13 A3032 1120 80 1600 010/09 RMK AO2");
  line_at(con, 12, 2, prefix + "1820Z 02007KT 10SM BKN050 17/13 A3032 1120 80 1600 010/07 RMK AO2");
  line_at(con, 14, 2, prefix + "1825Z 03008KT 10SM BKN050 17/14 A3032 1120 83 1600 030/08 RMK AO2");
}

// The REV2H page; returns when the trainee presses EXIT.
void review_two_hours(console::Console& con, const ArchiveTime& time) {
  clear_review_area(con);
  show_menu(con, Menu::review_two_hours_first);
  con.set_colour(15, 0);
  line_at(con, 19, 34, archive_one_line(time));
  line_at(con, archive_two.row, archive_two.col, archive_two.line);
  line_at(con, archive_three.row, archive_three.col, archive_three.line);
  con.pause(1);
  say(con, 5, 3, {{12, "VESK now displays the three time periods which are currently archived"}});
  say(con, 6, 3,
      {{12, "in the system.  Press "},
       {15, "ONE"},
       {12, ", "},
       {15, "TWO"},
       {12, " or"},
       {15, " THREE"},
       {12, " for an example, or the"}});
  say(con, 7, 3, {{15, "EXIT "}, {12, "key to return to the one-minute screen"}, dots(12)});

  // EXIT leaves the page at once, without the closing text. ONE, TWO or THREE shows that archive
  // and goes on to it; anything else just refreshes the clock line.
  for (;;) {
    const std::string key = con.read_key();
    if (key == "1") return;
    if (key == "4") {
      show_archive_one(con, time);
      break;
    }
    if (key == "5" || key == "6") {
      show_fixed_archive(con, key == "5" ? archive_two : archive_three);
      break;
    }
    con.set_colour(14);
    shared::show_clock_line(con, 2);
  }

  con.set_colour(15, 0);
  show_menu(con, Menu::review_two_hours_paging);
  con.pause(3);
  say_lines(con, 16, 3, 14, {"The data is displayed for you to review", "or print out on the printer."});
  con.pause(3);
  say(con, 22, 3, {{14, "Now press the "}, {15, "EXIT "}, {14, "key to return"}});
  say(con, 23, 3, {{14, "to the one-minute screen"}, dots(14)});
  wait_for_keypad_key(con, '1');
}

}  // namespace

// Runs the four parts in order. The first ends on the ARC2H key, the third on REV2H and the last
// on EXIT, so the trainee's own key press leads from part to part. The accepted time is the one
// value carried over, from the entry to the review page.
void run_five_minute_lessons(console::Console& con) {
  recent_observations(con);
  const ArchiveTime time = archive_two_hours(con);
  explain_archives(con);
  review_two_hours(con, time);
}

}  // namespace supplement::section4
