#include "host/terminal/renderer_painter.h"

#include <algorithm>
#include <cstdlib>

#include "console/cp437.h"

namespace host::terminal {

namespace {

constexpr int cols = console::text_cols;
// Moving the cursor over this many cells or fewer may be done by writing them again.
constexpr int rewrite_limit = 8;

std::string csi(int n, char final) {
  return n == 1 ? std::string("\x1b[") + final : "\x1b[" + std::to_string(n) + final;
}

const std::string& shortest(const std::string& a, const std::string& b) { return b.size() < a.size() ? b : a; }

bool ascii(std::uint8_t code) { return code >= 0x20 && code < 0x7F; }

bool grey(std::uint32_t rgb) { return (rgb >> 16 & 0xFF) == (rgb & 0xFF) && (rgb >> 8 & 0xFF) == (rgb & 0xFF); }

// Without colours: a light background (black text on white, as the highlights and fields are) in reverse video;
// otherwise text in a bright colour (a channel at full strength) in bold, and underlined where its colour is
// not a grey (a red letter beside white ones), or turned round on a coloured panel (not black), where grey text
// is underlined and coloured text is not.
std::string monochrome_attributes(std::uint32_t fg, std::uint32_t bg) {
  auto luma = [](std::uint32_t rgb) {
    return (299 * (rgb >> 16 & 0xFF) + 587 * (rgb >> 8 & 0xFF) + 114 * (rgb & 0xFF)) / 1000;
  };
  auto bright = [](std::uint32_t rgb) {
    return (rgb >> 16 & 0xFF) == 0xFF || (rgb >> 8 & 0xFF) == 0xFF || (rgb & 0xFF) == 0xFF;
  };
  if (luma(bg) >= 110) return "0;7";
  std::string out = "0";
  if (bright(fg)) out += ";1";
  if ((bg != 0) == grey(fg)) out += ";4";
  return out;
}

}  // namespace

std::uint32_t indexed_rgb(std::uint32_t index) {
  if (index >= 232) return (8 + 10 * (index - 232)) * 0x010101U;
  const std::uint32_t n = index - 16;
  auto level = [](std::uint32_t i) { return static_cast<std::uint32_t>(cube_levels[i]); };
  return level(n / 36) << 16 | level(n / 6 % 6) << 8 | level(n % 6);
}

std::optional<std::uint32_t> palette_rgb(std::string_view spec) {
  if (!spec.starts_with("rgb:")) return std::nullopt;
  spec.remove_prefix(4);
  std::uint32_t rgb = 0;
  for (int channel = 0; channel < 3; ++channel) {
    const std::size_t end = channel < 2 ? spec.find('/') : spec.size();
    const std::string_view digits = spec.substr(0, end);
    if (digits.empty() || digits.size() > 4 || (channel < 2 && end == std::string_view::npos)) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    const std::uint32_t top = (1U << (4 * digits.size())) - 1;
    if (value * 255 % top != 0) return std::nullopt;  // between two 8-bit values
    rgb = rgb << 8 | value * 255 / top;
    spec.remove_prefix(channel < 2 ? end + 1 : end);
  }
  return rgb;
}

Painter::Painter(ColourDepth depth, TerminalFeatures features, int rows, int cols, int term_rows,
                 const Palette& palette, const Glyphs* glyphs)
    : depth_(depth),
      features_(features),
      rows_(rows),
      cols_(cols),
      term_rows_(term_rows),
      palette_(palette),
      glyphs_(glyphs) {
  // What an erasure fills with under reverse video or underline differs between terminals: blanks are written.
  if (depth == ColourDepth::monochrome) features_.erase_in_colour = false;
}

std::string Painter::colour_part(std::uint32_t value, bool background) const {
  if (depth_ == ColourDepth::rgb24 || (depth_ == ColourDepth::indexed256 && value >= 16)) {
    const std::uint32_t rgb = depth_ == ColourDepth::rgb24 ? value : indexed_rgb(value);
    // Of two entries that have it, a background takes one of the first eight (one digit fewer).
    for (int n = 0; n < 16; ++n)
      if (palette_[n] == rgb)
        return std::to_string(n < 8 ? (background ? 40 : 30) + n : (background ? 100 : 90) + n - 8);
  }
  switch (depth_) {
    case ColourDepth::rgb24:
      return (background ? "48;2;" : "38;2;") + std::to_string(value >> 16 & 0xFF) + ";" +
             std::to_string(value >> 8 & 0xFF) + ";" + std::to_string(value & 0xFF);
    case ColourDepth::indexed256:
      return (background ? "48;5;" : "38;5;") + std::to_string(value);
    case ColourDepth::ansi16: {
      const int n = static_cast<int>(value);
      return std::to_string(n < 8 ? (background ? 40 : 30) + n : (background ? 100 : 90) + n - 8);
    }
    case ColourDepth::ansi8: {
      const int n = static_cast<int>(value);
      if (background) return std::to_string(40 + (n & 7));
      // Bold goes on with the bright colours and off with the others (unknown at first: off).
      const bool was_bright = pen_fg_ && *pen_fg_ >= 8;
      const bool was_dark = pen_fg_ && *pen_fg_ < 8;
      return (n >= 8 ? (was_bright ? "" : "1;") : (was_dark ? "" : "22;")) + std::to_string(30 + (n & 7));
    }
    case ColourDepth::monochrome:
      break;
  }
  return {};
}

std::string Painter::sgr(std::optional<std::uint32_t> fg, std::optional<std::uint32_t> bg) const {
  if (!fg && !bg) return {};
  if (depth_ == ColourDepth::monochrome) {
    const std::string now = monochrome_attributes(fg.value_or(pen_fg_.value_or(0)), bg.value_or(pen_bg_.value_or(0)));
    const bool same = pen_fg_ && pen_bg_ && now == monochrome_attributes(*pen_fg_, *pen_bg_);
    return same ? std::string() : "\x1b[" + now + "m";
  }
  std::string out = "\x1b[";
  if (fg) out += colour_part(*fg, false);
  if (fg && bg) out += ';';
  if (bg) out += colour_part(*bg, true);
  return out + 'm';
}

std::size_t Painter::pen_cost(std::uint32_t fg, std::uint32_t bg) const {
  return sgr(pen_fg_ == fg ? std::nullopt : std::optional(fg), pen_bg_ == bg ? std::nullopt : std::optional(bg)).size();
}

void Painter::set_pen(std::uint32_t fg, std::uint32_t bg) {
  out_ += sgr(pen_fg_ == fg ? std::nullopt : std::optional(fg), pen_bg_ == bg ? std::nullopt : std::optional(bg));
  pen_fg_ = fg;
  pen_bg_ = bg;
}

void Painter::set_background(std::uint32_t bg) {
  if (pen_bg_ != bg) out_ += sgr(std::nullopt, bg);
  pen_bg_ = bg;
}

std::string Painter::take() {
  use_line_drawing(false);
  return std::exchange(out_, {});
}

// Without colours the pen's colour decides a blank's underline: blanks take a grey one.
void Painter::set_blank_pen(std::uint32_t bg) {
  if (blank_pen_fits()) {
    set_background(bg);
  } else {
    set_pen(0xAAAAAA, bg);
  }
}

bool Painter::blank_pen_fits() const { return depth_ != ColourDepth::monochrome || (pen_fg_ && grey(*pen_fg_)); }

void Painter::use_line_drawing(bool on) {
  if (on == line_drawing_) return;
  out_ += on ? glyphs_->line_drawing_on : glyphs_->line_drawing_off;
  line_drawing_ = on;
}

void Painter::after_write(int row, int col) {
  at_row_ = row + 1;
  // On the terminal's right edge the cursor stays where it is (line wrap is off): say unknown there, and
  // on the screen's last column while the terminal's width is unknown.
  at_col_ = col + 1 < std::max(cols_, cols) ? col + 2 : 0;
}

// Writes `look` at the cursor, which is on (row, col); a picture cell in the half block that needs fewer
// colour changes (without colours always the upper one: the lower one would differ in bold).
void Painter::put(int row, int col, const Look& look) {
  const auto& glyph = glyphs_->text;
  if (look.blank()) {
    set_blank_pen(look.bg);
    out_ += ' ';
  } else if (look.picture && depth_ != ColourDepth::monochrome &&
             pen_cost(look.bg, look.fg) < pen_cost(look.fg, look.bg)) {
    set_pen(look.bg, look.fg);
    use_line_drawing(glyphs_->line_drawing[lower_half_block]);
    out_ += glyph[lower_half_block];
  } else {
    set_pen(look.fg, look.bg);
    use_line_drawing(glyphs_->line_drawing[look.code]);
    out_ += glyph[look.code];
  }
  shown_[row][col] = look;
  after_write(row, col);
}

// The bytes that write cells from..to-1 of `row` again exactly as they are, in the colours in force.
bool Painter::rewrite_over(int row, int from, int to, std::string& bytes) const {
  const auto& utf8 = glyphs_->text;
  for (int col = from; col < to; ++col) {
    const Look& look = shown_[row][col];
    if (look.code == 0) return false;
    if (!look.blank() && glyphs_->line_drawing[look.code] != line_drawing_) return false;
    if (look.blank() && pen_bg_ == look.bg && blank_pen_fits()) {
      bytes += ' ';
    } else if (look.picture && pen_fg_ == look.bg && pen_bg_ == look.fg) {
      bytes += utf8[lower_half_block];
    } else if (!look.blank() && pen_fg_ == look.fg && pen_bg_ == look.bg) {
      bytes += utf8[look.code];
    } else {
      return false;
    }
  }
  return true;
}

std::string Painter::move_bytes(int from_row, int from_col, int row, int col) const {
  if (from_row == row && from_col == col) return {};
  std::string best = row == 1 && col == 1 ? "\x1b[H"
                     : col == 1           ? "\x1b[" + std::to_string(row) + "H"
                                          : "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
  if (from_row != 0) {
    const int down = row - from_row;
    std::string vertical;
    if (down > 0) vertical = shortest(std::string(static_cast<std::size_t>(down), '\n'), csi(down, 'B'));
    if (down < 0) vertical = csi(-down, 'A');
    if (down != 0 && features_.row_address) vertical = shortest(vertical, "\x1b[" + std::to_string(row) + "d");
    auto consider = [&](const std::string& horizontal) {
      if (vertical.size() + horizontal.size() < best.size()) best = vertical + horizontal;
    };
    consider(col == 1 ? "\r" : "\r" + csi(col - 1, 'C'));
    if (features_.column_address) consider(csi(col, 'G'));
    std::string rewritten = "\r";
    if (col - 1 <= rewrite_limit && rewrite_over(row - 1, 0, col - 1, rewritten)) consider(rewritten);
    if (from_col != 0) {
      const int right = col - from_col;
      if (right == 0) consider("");
      if (right > 0) consider(csi(right, 'C'));
      rewritten.clear();
      if (right > 0 && right <= rewrite_limit && rewrite_over(row - 1, from_col - 1, col - 1, rewritten))
        consider(rewritten);
      if (right < 0) consider(shortest(csi(-right, 'D'), std::string(static_cast<std::size_t>(-right), '\b')));
    }
  }
  return best;
}

void Painter::move_to(int row, int col) {
  out_ += move_bytes(at_row_, at_col_, row, col);
  at_row_ = row;
  at_col_ = col;
}

// Where the cells of a row moved sideways from its first changed cell on (a line of text or a picture sliding),
// deletes (DCH) or inserts (ICH) characters there when that leaves enough cells right.
void Painter::slide_row(int row, const LookRow& want) {
  if (!wide_erase_ok()) return;  // the cells beyond the screen's edge would slide in and out
  // Fewer cells than this are not worth the sequence and the moves around it.
  constexpr int least_gain = 6;
  LookRow& shown = shown_[row];
  int from = 0, changed = 0;
  while (from < cols && shown[from] == want[from]) ++from;
  for (int c = from; c < cols; ++c) changed += shown[c] == want[c] ? 0 : 1;
  if (changed < least_gain) return;
  const Look incoming = features_.erase_in_colour && pen_bg_ ? Look{' ', *pen_bg_, *pen_bg_} : Look{};
  // What cell c shows after cells from..79 moved right by `shift` (left when negative).
  auto after = [&](int c, int shift) -> const Look& {
    const int source = c - shift;
    return source >= from && source < cols ? shown[source] : incoming;
  };
  int best_gain = least_gain - 1, best_shift = 0;
  for (int shift : {-4, -3, -2, -1, 1, 2, 3, 4}) {
    if (shift > 0 ? !features_.insert_chars : !features_.delete_chars) continue;
    int gain = -(cols - from - changed);
    for (int c = from; c < cols; ++c) gain += after(c, shift) == want[c] ? 1 : 0;
    if (gain > best_gain) best_gain = gain, best_shift = shift;
  }
  if (best_shift == 0) return;
  move_to(row + 1, from + 1);
  out_ += csi(std::abs(best_shift), best_shift > 0 ? '@' : 'P');
  LookRow slid = shown;
  for (int c = from; c < cols; ++c) slid[c] = after(c, best_shift);
  shown = slid;
}

void Painter::draw_row(int row, const LookRow& want) {
  const auto& utf8 = glyphs_->text;
  LookRow& shown = shown_[row];
  slide_row(row, want);
  int col = 0;
  while (col < cols) {
    if (shown[col] == want[col]) {
      ++col;
      continue;
    }
    const Look& look = want[col];
    // The run of cells that want this same look, and the changed ones in it.
    int run = 1;
    while (col + run < cols && want[col + run] == look) ++run;
    int last = col, changed = 0, gaps = 0;
    for (int k = col; k < col + run; ++k) {
      if (shown[k] == want[k]) continue;
      if (k > last + 1) ++gaps;
      last = k;
      ++changed;
    }
    const int span = last - col + 1;
    const std::size_t glyph = look.blank() ? 1 : utf8[look.code].size();
    // Cell by cell, with a cursor move over each stretch of cells that stay.
    const std::size_t by_cells = static_cast<std::size_t>(changed) * glyph + static_cast<std::size_t>(gaps) * 4;
    const std::size_t written = static_cast<std::size_t>(span) * glyph;
    const bool may_erase = look.blank() && features_.erase_in_colour;
    const bool to_end = col + run == cols && wide_erase_ok();
    const std::size_t erase_line = may_erase && to_end ? 3 : SIZE_MAX;
    // An erasure leaves the cursor where it began; the next changed cell of the row is then further away.
    std::size_t erase_chars = SIZE_MAX;
    if (may_erase && features_.erase_chars) {
      erase_chars = csi(span, 'X').size();
      int next = last + 1;
      while (next < cols && shown[next] == want[next]) ++next;
      if (next < cols) {
        const int written_to = last + 1 < std::max(cols_, cols) ? last + 2 : 0;  // as after_write leaves it
        const std::size_t from_start = move_bytes(row + 1, col + 1, row + 1, next + 1).size();
        const std::size_t from_end = move_bytes(row + 1, written_to, row + 1, next + 1).size();
        erase_chars += from_start > from_end ? from_start - from_end : 0;
      }
    }
    const std::size_t repeat = features_.repeat && (features_.repeat_unicode || ascii(look.blank() ? ' ' : look.code))
                                   ? glyph + csi(span - 1, 'b').size()
                                   : SIZE_MAX;
    const std::size_t best = std::min({written, erase_line, erase_chars, repeat});
    move_to(row + 1, col + 1);
    if (span < 2 || by_cells <= best) {  // each changed cell of the run on its own
      for (int k = col; k <= last; ++k) {
        if (shown[k] == want[k]) continue;
        move_to(row + 1, k + 1);
        put(row, k, look);
      }
      col = last + 1;
      continue;
    }
    if (best == erase_line || best == erase_chars) {
      set_background(look.bg);
      const int end = best == erase_line ? cols : last + 1;
      out_ += best == erase_line ? "\x1b[K" : csi(span, 'X');
      std::fill(shown.begin() + col, shown.begin() + end, look);
      col = end;
    } else if (best == repeat) {
      if (look.blank())
        set_blank_pen(look.bg);
      else
        set_pen(look.fg, look.bg);
      if (!look.blank()) use_line_drawing(glyphs_->line_drawing[look.code]);
      out_ += utf8[look.blank() ? ' ' : look.code] + csi(span - 1, 'b');
      std::fill(shown.begin() + col, shown.begin() + last + 1, look);
      after_write(row, last);
      col = last + 1;
    } else {
      for (; col <= last; ++col) put(row, col, look);
    }
  }
}

void Painter::move_rows(int top, int bottom, int shift, std::uint32_t fill) {
  const int n = std::abs(shift);
  // Lines that come in take the background in force: ours where it stays inside the screen, else the
  // terminal's default, which is then unknown.
  Look incoming{};
  if (!wide_erase_ok()) {
    out_ += "\x1b[49m";
    pen_bg_.reset();
  } else if (features_.erase_in_colour) {
    set_background(fill);
    incoming = Look{' ', fill, fill};
  }
  // Deleting lines pulls up what is below them and inserting pushes it down: at the terminal's bottom edge
  // one of them is enough, elsewhere the other puts back the rows below the moving ones.
  const bool to_edge = bottom + 1 == term_rows_;
  if (shift > 0) {
    move_to(top + 1, 1);
    out_ += csi(n, 'M');
    if (!to_edge) {
      move_to(bottom - n + 2, 1);
      out_ += csi(n, 'L');
    }
    std::move(shown_.begin() + top + n, shown_.begin() + bottom + 1, shown_.begin() + top);
    for (int r = bottom - n + 1; r <= bottom; ++r) shown_[r].fill(incoming);
  } else {
    if (!to_edge) {
      move_to(bottom - n + 2, 1);
      out_ += csi(n, 'M');
    }
    move_to(top + 1, 1);
    out_ += csi(n, 'L');
    std::move_backward(shown_.begin() + top, shown_.begin() + bottom - n + 1, shown_.begin() + bottom + 1);
    for (int r = top; r < top + n; ++r) shown_[r].fill(incoming);
  }
  // Line moves leave the cursor in column 1 (some terminals put it there, the others leave it where it was).
}

bool Painter::clear(std::uint32_t bg) {
  if (!features_.erase_in_colour || !wide_erase_ok() || term_rows_ != rows_) return false;
  set_background(bg);
  out_ += "\x1b[2J";
  for (int r = 0; r < rows_; ++r) shown_[r].fill(Look{' ', bg, bg});
  return true;
}

}  // namespace host::terminal
