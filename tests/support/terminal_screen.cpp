#include "support/terminal_screen.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace testing_support {

TerminalScreen::TerminalScreen(int rows, int cols, bool erase_in_colour)
    : rows_(rows), cols_(cols), erase_in_colour_(erase_in_colour), cells_(static_cast<std::size_t>(rows * cols)) {}

bool TerminalScreen::blank() const {
  return std::all_of(cells_.begin(), cells_.end(), [](const Cell& c) { return c.text == " "; });
}

TerminalScreen::Cell TerminalScreen::shown(const Cell& cell) {
  Cell out = cell;
  if (out.fg == default_colour) out.fg = default_colour | 1;  // the default foreground is not the background
  if (cell.attributes & reverse) std::swap(out.fg, out.bg);
  out.attributes = cell.attributes & (cell.text == " " ? underline : bold | underline);
  return out;
}

bool TerminalScreen::same_look(int row, int col, const TerminalScreen& other, int other_row) const {
  const Cell a = shown(cell(row, col));
  const Cell b = shown(other.cell(other_row, col));
  if (a.attributes != b.attributes) return false;
  if (a.text == " " || b.text == " ") return a.text == b.text && a.bg == b.bg;
  if (a.text == b.text) return a.fg == b.fg && a.bg == b.bg;
  const bool halves = (a.text == "▀" && b.text == "▄") || (a.text == "▄" && b.text == "▀");
  return halves && a.fg == b.bg && a.bg == b.fg;
}

void TerminalScreen::feed(const char* data, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) byte(static_cast<unsigned char>(data[i]));
}

void TerminalScreen::print(const std::string& text) {
  cell(row_, col_) = Cell{text, pen_fg_, pen_bg_, pen_attributes_};
  if (col_ < cols_ - 1) ++col_;  // line wrap is off: the last column is written over
  last_printed_ = text;
  printed_last_ = true;
}

void TerminalScreen::line_feed() {
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  // On the bottom row the cursor stays and the screen scrolls: the top row goes and an erased one
  // joins at the bottom, so the vector keeps its size.
  cells_.erase(cells_.begin(), cells_.begin() + cols_);
  cells_.insert(cells_.end(), static_cast<std::size_t>(cols_), erased());
}

void TerminalScreen::reverse_index() {
  if (row_ > 0)
    --row_;
  else
    insert_lines(1, 0);
}

// Lines from row `at` down move down by n (or up by -n); those that come in are erased.
void TerminalScreen::insert_lines(int n, int at) {
  const auto begin = cells_.begin() + at * cols_;
  if (n > 0) {
    // Limited to the rows from `at` to the bottom, so rows above never move: on 25 rows, 10 lines
    // inserted at row 20 become 5.
    n = std::min(n, rows_ - at);
    cells_.erase(cells_.end() - n * cols_, cells_.end());
    cells_.insert(begin, static_cast<std::size_t>(n * cols_), erased());
  } else {
    n = std::min(-n, rows_ - at);
    cells_.erase(begin, begin + n * cols_);
    cells_.insert(cells_.end(), static_cast<std::size_t>(n * cols_), erased());
  }
}

void TerminalScreen::byte(unsigned char b) {
  switch (state_) {
    case State::text:
      if (b == 0x1b) {
        state_ = State::escape;  // REP may follow the character; anything else forgets it
        return;
      } else if (b >= 0x80 && b < 0xC0 && !utf8_.empty()) {
        utf8_ += static_cast<char>(b);
        if (utf8_.size() == utf8_length_) {
          print(utf8_);
          utf8_.clear();
        }
        return;
      } else if (b >= 0xC0) {
        utf8_ = std::string(1, static_cast<char>(b));
        utf8_length_ = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return;
      } else if (b >= 0x20 && b < 0x7f) {
        print(std::string(1, static_cast<char>(b)));
        return;
      } else if (b == '\r') {
        col_ = 0;
      } else if (b == '\n') {
        line_feed();
      } else if (b == '\b') {
        col_ = std::max(0, col_ - 1);
      } else if (b != '\a') {
        not_understood_.push_back("control " + std::to_string(b));
      }
      printed_last_ = false;
      break;
    case State::escape:
      state_ = State::text;
      if (b == '[') {
        state_ = State::csi;
        params_.clear();
        return;
      }
      printed_last_ = false;
      if (b == ']') {
        state_ = State::osc;
      } else if (b == 'D') {
        line_feed();
      } else if (b == 'M') {
        reverse_index();
      } else if (b != '>' && b != '=' && b != '\\') {  // '\\': the end of a command's string
        not_understood_.push_back(std::string("ESC ") + static_cast<char>(b));
      }
      break;
    case State::osc:
      // An operating system command (the window title) shows nothing: it ends with BEL or ESC.
      if (b == '\a') state_ = State::text;
      if (b == 0x1b) state_ = State::escape;
      break;
    case State::csi:
      if (b >= 0x40 && b <= 0x7e) {
        state_ = State::text;
        csi(static_cast<char>(b));
      } else {
        params_ += static_cast<char>(b);
      }
      break;
  }
}

void TerminalScreen::sgr(const std::vector<int>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    std::uint32_t* pen = (v == 38 || (v >= 30 && v <= 37) || (v >= 90 && v <= 97)) ? &pen_fg_ : &pen_bg_;
    if (v == 0) {
      pen_fg_ = pen_bg_ = default_colour;
      pen_attributes_ = 0;
    } else if (v == 1 || v == 4 || v == 7) {
      pen_attributes_ |= v == 1 ? bold : v == 4 ? underline : reverse;
    } else if (v == 22 || v == 24 || v == 27) {
      pen_attributes_ &= static_cast<std::uint8_t>(~(v == 22 ? bold : v == 24 ? underline : reverse));
    } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
      *pen = static_cast<std::uint32_t>(p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4]);
      i += 4;
    } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      *pen = indexed | static_cast<std::uint32_t>(p[i + 2]);
      i += 2;
    } else if ((v >= 30 && v <= 37) || (v >= 40 && v <= 47)) {
      *pen = indexed | static_cast<std::uint32_t>(v % 10);
    } else if ((v >= 90 && v <= 97) || (v >= 100 && v <= 107)) {
      *pen = indexed | static_cast<std::uint32_t>(8 + v % 10);
    } else if (v == 39 || v == 49) {
      *pen = default_colour;
    } else {
      not_understood_.push_back("SGR " + std::to_string(v));
    }
  }
}

void TerminalScreen::csi(char final) {
  const bool was_printed = printed_last_;
  printed_last_ = false;
  if (vt100_ && (std::string_view("GdXP@LMb").find(final) != std::string_view::npos || params_ == "?25")) {
    not_understood_.push_back("CSI " + params_ + final + " (not a VT100's)");
    return;
  }
  if (!params_.empty() && (params_[0] == '?' || params_.back() == ' ')) {
    if (params_ == "?25") cursor_shown_ = final == 'h';
    const bool known = params_ == "?25" || params_ == "?1003" || params_ == "?1006" || params_ == "?1049" ||
                       params_ == "?7" || params_ == "?1" || (final == 'q' && params_.back() == ' ');
    if (!known) not_understood_.push_back("CSI " + params_ + final);
    return;
  }
  std::vector<int> p;
  std::istringstream in(params_);
  for (std::string part; std::getline(in, part, ';');) p.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
  const int n = p.empty() || p[0] == 0 ? 1 : p[0];  // a count, 1 when left out
  switch (final) {
    case 'm':
      sgr(p.empty() ? std::vector<int>{0} : p);
      break;
    case 'H':
    case 'f':
      row_ = std::clamp(n - 1, 0, rows_ - 1);
      col_ = std::clamp((p.size() > 1 && p[1] > 0 ? p[1] : 1) - 1, 0, cols_ - 1);
      break;
    case 'A':
      row_ = std::max(0, row_ - n);
      break;
    case 'B':
      row_ = std::min(rows_ - 1, row_ + n);
      break;
    case 'C':
      col_ = std::min(cols_ - 1, col_ + n);
      break;
    case 'D':
      col_ = std::max(0, col_ - n);
      break;
    case 'G':
      col_ = std::clamp(n - 1, 0, cols_ - 1);
      break;
    case 'd':
      row_ = std::clamp(n - 1, 0, rows_ - 1);
      break;
    case 'J':
      if (!p.empty() && p[0] == 2) {
        std::fill(cells_.begin(), cells_.end(), erased());
      } else if (p.empty() || p[0] == 0) {
        std::fill(cells_.begin() + row_ * cols_ + col_, cells_.end(), erased());
      } else {
        not_understood_.push_back("CSI " + params_ + final);
      }
      break;
    case 'K':
      if (!p.empty() && p[0] != 0) not_understood_.push_back("CSI " + params_ + final);
      for (int c = col_; c < cols_; ++c) cell(row_, c) = erased();
      break;
    case 'X':
      for (int c = col_; c < std::min(cols_, col_ + n); ++c) cell(row_, c) = erased();
      break;
    case '@':
    case 'P': {
      // Characters inserted at the cursor push the rest of the line right (off the edge); deleted ones pull it left.
      const auto begin = cells_.begin() + row_ * cols_, end = begin + cols_;
      const int k = std::min(n, cols_ - col_);
      if (final == '@') {
        std::move_backward(begin + col_, end - k, end);
        std::fill(begin + col_, begin + col_ + k, erased());
      } else {
        std::move(begin + col_ + k, end, begin + col_);
        std::fill(end - k, end, erased());
      }
      break;
    }
    case 'L':
      insert_lines(n, row_);
      break;
    case 'M':
      insert_lines(-n, row_);
      break;
    case 'b':
      if (!was_printed) not_understood_.push_back("REP after no character");
      for (int i = 0; i < n; ++i) print(last_printed_);
      break;
    default:
      not_understood_.push_back("CSI " + params_ + final);
  }
}

}  // namespace testing_support
