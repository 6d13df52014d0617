// A model of an ANSI terminal's screen, fed with what a terminal host writes.
//
// It keeps the character and colours of every cell and the cursor, and carries
// out what a VT-class terminal with line wrap off does with: UTF-8 text, CR, LF,
// BS, CUP, CUU/CUD/CUF/CUB, CHA, VPA, ED, EL, ECH, ICH, DCH, IL, DL, REP, IND, RI, SGR
// colours (24-bit, 256, 16 and 8), bold, underline and reverse video, and the cursor's visibility; operating
// system commands (the title) it skips. Erasures and inserted lines take the background in force where the
// terminal does back-colour erase, else the terminal's default.
// Anything else it is sent (and REP after anything but a printed character) is listed in `not_understood`, so a test
// can see a renderer write what the model, and maybe a terminal, does not know.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class TerminalScreen {
 public:
  // A colour as written: 0xRRGGBB, or an index | indexed for 256 and 16 colours; the terminal's default.
  static constexpr std::uint32_t indexed = 0x80000000U;
  static constexpr std::uint32_t default_colour = 0x40000000U;

  explicit TerminalScreen(int rows = 25, int cols = 80, bool erase_in_colour = true);
  // A VT100 from now on: the sequences beyond its cursor moves, erasures and attributes are not understood.
  void only_vt100() { vt100_ = true; }
  void feed(const char* data, std::size_t n);
  void feed(const std::string& bytes) { feed(bytes.data(), bytes.size()); }

  // 0-based cells: the character (UTF-8) and its colours.
  const std::string& at(int row, int col) const { return cell(row, col).text; }
  std::uint32_t fg(int row, int col) const { return cell(row, col).fg; }
  std::uint32_t bg(int row, int col) const { return cell(row, col).bg; }
  bool cursor_shown() const { return cursor_shown_; }
  int cursor_row() const { return row_; }  // 0-based
  int cursor_col() const { return col_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool blank() const;
  // Cell (row, col) looks like cell (other_row, col) of `other`: blanks by their background, half blocks
  // also in the swapped form.
  bool same_look(int row, int col, const TerminalScreen& other, int other_row) const;
  const std::vector<std::string>& not_understood() const { return not_understood_; }

 private:
  enum Attribute : std::uint8_t { bold = 1, underline = 2, reverse = 4 };
  bool vt100_ = false;
  struct Cell {
    std::string text = " ";
    std::uint32_t fg = default_colour, bg = default_colour;
    std::uint8_t attributes = 0;
  };
  // What shows of a cell: its colours swapped in reverse video (the default ones told apart), and the
  // attributes other than reverse that show on it (bold only on a character).
  static Cell shown(const Cell& cell);
  const Cell& cell(int row, int col) const { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }
  Cell& cell(int row, int col) { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }
  Cell erased() const { return Cell{" ", pen_fg_, erase_in_colour_ ? pen_bg_ : default_colour}; }
  void byte(unsigned char b);
  void print(const std::string& text);
  void line_feed();
  void reverse_index();
  void insert_lines(int n, int at);
  void csi(char final);
  void sgr(const std::vector<int>& p);

  int rows_, cols_;
  bool erase_in_colour_;
  std::vector<Cell> cells_;
  enum class State { text, escape, csi, osc };
  State state_ = State::text;
  std::string params_, utf8_, last_printed_;
  std::size_t utf8_length_ = 0;
  bool printed_last_ = false;  // the last thing received was a printed character
  int row_ = 0, col_ = 0;
  bool cursor_shown_ = true;
  std::uint32_t pen_fg_ = default_colour, pen_bg_ = default_colour;
  std::uint8_t pen_attributes_ = 0;
  std::vector<std::string> not_understood_;
};

}  // namespace testing_support
