// The menu catalogue of the simulated terminal and the waits of the lessons.
//
// Every menu the grid ever shows is one row of `catalogue`: its title on row 17
// and, for the keys 7 8 9 / 4 5 6 / 1 2 3 in that order, the label the menu
// writes into the cell, or `kept` when the menu leaves the cell as it is. Most
// labels are five characters, blank-padded, at the cell's first column; a few are
// shorter, some one column further right, and touch only the columns they cover.
#include "supplement/oid_menu.h"

#include <array>
#include <optional>
#include <string>

#include "shared/clock_line.h"

namespace supplement {

namespace {

struct Label {
  std::string_view text;
  int indent = 0;  // columns right of the cell's first column
};

using CellWrite = std::optional<Label>;  // nullopt: the cell is kept

const CellWrite kept = std::nullopt;
const CellWrite blank = Label{"     "};
CellWrite label(std::string_view text) { return Label{text}; }
CellWrite label_at_68(std::string_view text) { return Label{text, 1}; }

struct MenuEntry {
  Menu menu;
  std::string_view title;  // empty: row 17 is left alone
  int title_col = 0;
  std::array<CellWrite, 9> cells;  // keys 7 8 9 4 5 6 1 2 3
};

constexpr std::array<char, 9> cell_keys = {'7', '8', '9', '4', '5', '6', '1', '2', '3'};

// clang-format off
const std::array<MenuEntry, 20> catalogue = {{
  {Menu::one_minute_not_signed_on, "", 0,
   {label("PRINT"), blank, blank, label("REVUE"), blank, blank, label("SIGN "), blank, label(" AUX ")}},
  {Menu::one_minute_signed_on, "", 0,
   {label("PRINT"), label("GENOB"), label(" CMD "), label("REVUE"), label(" TWR "), blank,
    label("SIGN "), label("EDIT "), label(" AUX ")}},
  {Menu::generate_observation, "GENERATE OBS", 64,
   {label("TRNDO"), label("WTRSP"), label("FUNNL"), blank, label_at_68("REM"), label("ABORT"),
    label("XMIT"), label("EDIT "), label("SPEC ")}},
  {Menu::observation_edit, "EDIT", 67,
   {label("RESET"), blank, label("PREV "), label("REPRO"), label(" REM "), label("ABORT"),
    label("EXIT "), blank, label("NEXT ")}},
  {Menu::remarks_edit, "REMARKS EDIT", 62,
   {label("PRINT"), label("TORN "), kept, label("SEQN "), label(" MAN "), kept, kept, label("BACK "), kept}},
  {Menu::commands_section3, "COMMANDS", 66,
   {label(" OBS "), blank, blank, label("PHONE"), blank, kept, label("EXIT "), blank, blank}},
  {Menu::commands_section4, "COMMANDS", 65,
   {label(" OBS "), blank, blank, label("PHONE"), blank, kept, label("EXIT "), blank, blank}},
  {Menu::commands_observation, "COMMANDS-OBS", 63,
   {blank, label(" COR "), kept, label("CNCL "), label("XMIT"), kept, label("EXIT "), label("BACK"), kept}},
  {Menu::review, "REVIEW", 66,
   {label(" RPT "), label("DAILY"), label("MONTH"), label("SITE "), label("SENSR"), label("COMLG"),
    label("EXIT "), label("EDTLG"), label("SYSLG")}},
  {Menu::sensor, "SENSOR", 66,
   {label("DATA "), label("STAT "), label("12-HR"), blank, blank, blank, kept, label("BACK "), blank}},
  {Menu::sensor_status_page, "STATUS", 66,
   {label("PRINT"), label("PAGE "), label("PREV "), blank, label("PROC "), blank,
    label("EXIT "), label("BACK "), label("NEXT ")}},
  {Menu::auxiliary, "AUX", 68,
   {label("PRINT"), label(" WX  "), label(" MAN "), label("USERS"), blank, label("ABORT"),
    label("EXIT "), blank, label(" OFF ")}},
  {Menu::site, "SITE", 67,
   {label("PHYS "), label("CONFG"), label("CRIT "), label("NORML"), label("VERSN"), label("PRESS"),
    kept, label("BACK "), blank}},
  {Menu::review_observation, "REVIEW OBSERVATION", 60,
   {label(" OBS "), label("5MIN "), label("SHEF "), label(" DSM "), label(" MSM "), blank,
    kept, label("BACK "), blank}},
  {Menu::review_five_minutes, "REVIEW 5 MINUTE", 61,
   {label("PRINT"), blank, label("PREV "), label("ARC2H"), label("TIME "), label("REV2H"),
    label("EXIT "), label("BACK "), label("NEXT")}},
  {Menu::review_two_hours_first, "REVIEW 2 HOUR", 62,
   {blank, blank, blank, label(" ONE "), label(" TWO "), label("THREE"), kept, kept, blank}},
  {Menu::review_two_hours_paging, "REVIEW 2 HOUR", 62,
   {label("PRINT"), blank, label("PREV "), label(" ONE "), label(" TWO "), label("THREE"),
    kept, label("BACK "), label("NEXT ")}},
  {Menu::phone, "", 0,
   {label("PRINT"), blank, label("HANG "), blank, blank, label("ANSWR"), label("EXIT "), label("BACK "),
    label("CALL ")}},
  {Menu::phone_choose_terminal, "", 0,
   {label("OID-7"), label("OID-8"), label("HANG "), label("OID-4"), label("OID-5"), label("OID-6"),
    label("OID-1"), label("OID-2"), label("OID-3")}},
  {Menu::phone_calling, "", 0,
   {blank, blank, blank, blank, blank, label("ABORT"), label("EXIT "), label("BACK "), blank}},
}};
// clang-format on

constexpr int label_width = 5;
constexpr int title_row = 17;

// Row and first column of the cell that answers `key`.
struct CellPlace {
  int row;
  int col;
};

CellPlace cell_place(console::Console& con, char key) {
  if (key < '1' || key > '9') con.raise_error(console::error::internal);
  const int index = key - '1';           // 0-8 for 1-9
  const int row = 23 - 2 * (index / 3);  // 1-3 on row 23, 4-6 on 21, 7-9 on 19
  const int col = 60 + 7 * (index % 3);
  return {row, col};
}

const MenuEntry& entry_for(console::Console& con, Menu menu) {
  for (const auto& entry : catalogue) {
    if (entry.menu == menu) return entry;
  }
  con.raise_error(console::error::internal);
}

// Rewrites the five label columns of a cell, as they stand on the screen, in new colours.
void recolour_cell(console::Console& con, char key, int fg, int bg) {
  const auto place = cell_place(con, key);
  std::string codes;
  for (int col = place.col; col < place.col + label_width; ++col)
    codes += static_cast<char>(con.video().cell(place.row, col).code);
  con.set_colour(fg, bg);
  con.locate(place.row, place.col);
  con.print_cp437(codes);
}

}  // namespace

ClockRefresh standard_clock() {
  return [](console::Console& con) {
    con.set_colour(14, 0);
    shared::show_clock_line(con, 2);
  };
}

void show_menu(console::Console& con, Menu menu) {
  const auto& entry = entry_for(con, menu);
  con.set_colour(15, 0);
  if (!entry.title.empty()) {
    con.locate(title_row, entry.title_col);
    con.print_text(entry.title);
  }
  for (std::size_t i = 0; i < cell_keys.size(); ++i) {
    const auto& cell = entry.cells[i];
    if (!cell) continue;
    const auto place = cell_place(con, cell_keys[i]);
    con.locate(place.row, place.col + cell->indent);
    con.print_text(cell->text);
  }
}

void highlight_cell(console::Console& con, char key, bool blinking) { recolour_cell(con, key, blinking ? 16 : 0, 15); }

void unhighlight_cell(console::Console& con, char key) { recolour_cell(con, key, 15, 0); }

void wait_for_keypad_key(console::Console& con, char key, const ClockRefresh& clock) {
  const std::string wanted(1, key);
  const console::KeypadWait keypad(con);
  for (;;) {
    if (clock) clock(con);
    if (con.read_key() == wanted) return;
  }
}

void any_key_wait(console::Console& con, const ClockRefresh& clock) {
  for (;;) {
    if (clock) clock(con);
    if (!con.read_key().empty()) return;
  }
}

char choice_prompt(console::Console& con, std::string_view letters) {
  const auto clock = standard_clock();
  for (;;) {
    clock(con);
    const std::string key = con.read_key();
    if (key.size() != 1 || key[0] < 'A' || key[0] > 'Z' || letters.find(key[0]) == std::string_view::npos) continue;
    if (key[0] == 'M') return_to_main_menu(con);
    return key[0];
  }
}

void return_to_main_menu(console::Console& con) {
  con.set_colour(15, 0);
  con.clear_screen();
  con.shared().section_number = 1;
  con.chain_to(con.shared().other_program_path);
}

}  // namespace supplement
