#include "host/terminal/renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/cp437.h"
#include "host/raster.h"

namespace host::terminal {

namespace {

using console::glyph_height;
using console::glyph_width;

constexpr std::uint8_t blank = ' ';
constexpr const char* mouse_on = "\x1b[?1003h\x1b[?1006h";
constexpr const char* mouse_off = "\x1b[?1003l\x1b[?1006l";

int red(std::uint32_t rgb) { return static_cast<int>(rgb >> 16 & 0xFF); }
int green(std::uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }
int blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

int distance(std::uint32_t a, int r, int g, int b) {
  const int dr = red(a) - r, dg = green(a) - g, db = blue(a) - b;
  return dr * dr + dg * dg + db * db;
}

// The 16 ANSI colours as most terminals show them by default, in SGR order.
constexpr std::array<std::uint32_t, 16> ansi_rgb = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

int nearest_ansi(std::uint32_t rgb) {
  int best = 0;
  for (int i = 1; i < 16; ++i) {
    if (distance(ansi_rgb[i], red(rgb), green(rgb), blue(rgb)) <
        distance(ansi_rgb[best], red(rgb), green(rgb), blue(rgb))) {
      best = i;
    }
  }
  return best;
}

// Index 16-255 of the xterm colour cube or grey ramp (0-15 follow the terminal's theme).
int nearest_indexed(std::uint32_t rgb) {
  auto level = [&](int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      if (std::abs(cube_levels[i] - value) < std::abs(cube_levels[best] - value)) best = i;
    }
    return best;
  };
  const int cube = 16 + 36 * level(red(rgb)) + 6 * level(green(rgb)) + level(blue(rgb));
  const int grey = 232 + std::min(23, std::max(0, ((red(rgb) + green(rgb) + blue(rgb)) / 3 - 8 + 5) / 10));
  auto away = [&](int index) {
    return distance(indexed_rgb(static_cast<std::uint32_t>(index)), red(rgb), green(rgb), blue(rgb));
  };
  return away(grey) < away(cube) ? grey : cube;
}

// The colour of an 8x7 half cell: the attribute most of its non-zero pixels have, 0 when all are 0.
// Ink wins over the background, however thin.
std::uint8_t dominant(const console::VideoMemory& vm, int top, int left) {
  std::array<int, 16> count{};
  for (int y = top; y < top + glyph_height / 2; ++y) {
    for (int x = left; x < left + glyph_width; ++x) ++count[vm.pixels[y][x] & 15];
  }
  std::uint8_t best = 0;
  for (std::uint8_t i = 1; i < 16; ++i) {
    if (count[i] > 0 && (best == 0 || count[i] > count[best])) best = i;
  }
  return best;
}

// A cell that shows no ink (a blank, or a character or picture in one colour) needs only its background.
Look look_of(std::uint8_t code, std::uint32_t fg, std::uint32_t bg, bool picture) {
  if (code == blank || code == 0 || fg == bg) return Look{blank, bg, bg, false};
  return Look{code, fg, bg, picture};
}

// Rows top..bottom of the terminal whose contents moved by `shift` rows (up when positive).
struct RowMove {
  int top = 0, bottom = 0, shift = 0;
};

int equal_cells(const LookRow& a, const LookRow& b) {
  int n = 0;
  for (int c = 0; c < console::text_cols; ++c) n += a[c] == b[c] ? 1 : 0;
  return n;
}

// The move of a block of rows that, done first, leaves the most cells already right: for every shift by which
// some changed row is found whole elsewhere on the terminal, the stretch of rows that gains most from it (cells
// equal after the move less those equal before).
std::optional<RowMove> find_row_move(const LookGrid& shown, const LookRow* want, int rows) {
  // Fewer cells than this are not worth the delete and insert and the moves to them.
  constexpr int least_gain = 24;
  auto hash = [](const LookRow& row) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const Look& look : row)
      h = (h ^ (look.code | std::uint64_t{look.fg} << 8 | std::uint64_t{look.bg} << 36)) * 1099511628211ULL;
    return h;
  };
  std::array<std::uint64_t, console::text_rows> shown_hash{}, want_hash{};
  for (int r = 0; r < rows; ++r) shown_hash[r] = hash(shown[r]), want_hash[r] = hash(want[r]);
  std::array<bool, 2 * console::text_rows> candidate{};
  bool any = false;
  for (int r = 0; r < rows; ++r) {
    // Rows of one look (blank ones) are found everywhere and cost little to draw anywhere: they lead nowhere.
    const bool uniform = std::all_of(want[r].begin(), want[r].end(), [&](const Look& l) { return l == want[r][0]; });
    if (uniform || (want_hash[r] == shown_hash[r] && want[r] == shown[r])) continue;
    for (int from = 0; from < rows; ++from) {
      if (from != r && want_hash[r] == shown_hash[from] && want[r] == shown[from]) {
        candidate[from - r + console::text_rows] = any = true;
      }
    }
  }
  if (!any) return std::nullopt;
  std::array<int, console::text_rows> in_place{};
  for (int r = 0; r < rows; ++r) in_place[r] = equal_cells(want[r], shown[r]);
  std::optional<RowMove> best;
  int best_gain = least_gain - 1;
  for (int shift = 1 - rows; shift < rows; ++shift) {
    if (!candidate[shift + console::text_rows]) continue;
    int sum = 0, start = 0;
    for (int r = std::max(0, -shift); r < std::min(rows, rows - shift); ++r) {
      if (sum <= 0) sum = 0, start = r;
      sum += equal_cells(want[r], shown[r + shift]) - in_place[r];
      if (sum > best_gain) {
        best_gain = sum;
        // want rows start..r are shown rows start+shift..r+shift: the block spans both.
        best = RowMove{std::min(start, start + shift), std::max(r, r + shift), shift};
      }
    }
  }
  return best;
}

// The colour of most blanks on rows from..to-1 of `want` (the first cell's background when none is blank).
std::uint32_t common_blank(const LookRow* want, int from, int to) {
  std::uint32_t best = want[from][0].bg;
  int best_count = 0;
  std::array<std::pair<std::uint32_t, int>, 8> seen{};
  std::size_t used = 0;
  for (int r = from; r < to; ++r) {
    for (const Look& look : want[r]) {
      if (!look.blank()) continue;
      std::size_t i = 0;
      while (i < used && seen[i].first != look.bg) ++i;
      if (i == used) {
        if (used == seen.size()) continue;
        seen[used++] = {look.bg, 0};
      }
      if (++seen[i].second > best_count) best_count = seen[i].second, best = look.bg;
    }
  }
  return best;
}

}  // namespace

std::uint32_t terminal_colour(ColourDepth depth, std::uint32_t rgb) {
  switch (depth) {
    case ColourDepth::rgb24:
      return rgb;
    case ColourDepth::indexed256:
      return static_cast<std::uint32_t>(nearest_indexed(rgb));
    case ColourDepth::ansi16:
    case ColourDepth::ansi8:
      return static_cast<std::uint32_t>(nearest_ansi(rgb));
    case ColourDepth::monochrome:
      break;
  }
  return rgb;
}

bool gnu_screen(bool named, const std::function<const char*(const char*)>& environment) {
  const char* term = environment("TERM");
  return !named && (environment("STY") != nullptr || (term != nullptr && std::string_view(term).starts_with("screen")));
}

TerminalFeatures with_entry(TerminalFeatures features, const TerminalEntry& entry) {
  features.column_address = entry.hpa;
  features.row_address = entry.vpa;
  features.insert_chars = entry.ich;
  features.delete_chars = entry.dch;
  features.line_moves = entry.il && entry.dl;
  features.erase_chars = entry.ech;
  features.repeat = features.repeat && entry.rep;
  features.repeat_unicode = features.repeat_unicode && entry.rep;
  features.hides_cursor = entry.civis;
  return features;
}

TerminalFeatures terminal_features(const std::function<const char*(const char*)>& environment) {
  TerminalFeatures features;
  const char* term_value = environment("TERM");
  if (term_value == nullptr) return features;
  const std::string_view term = term_value;
  // Inside tmux (TMUX set, whatever TERM says) erasures fill with colour on the screen, but erased cells at a
  // line's end stay empty ones, whose colour its pane captures (and so the tests that read them) do not show:
  // there blanks are written, repeated. GNU screen (STY set) erases in the default colour and has no REP.
  if (environment("STY") != nullptr || term.starts_with("screen")) return features;
  if (environment("TMUX") != nullptr || term.starts_with("tmux")) return TerminalFeatures{false, true, false, false};
  // The Linux console tells no colours; the others that have 24-bit or 256 colours mostly do.
  features.tells_palette = !term.starts_with("linux");
  for (const char* name : {"xterm", "linux", "foot", "alacritty", "wezterm", "rxvt", "vte", "gnome", "konsole"})
    features.erase_in_colour = features.erase_in_colour || term.starts_with(name);
  // REP is new enough that many terminals calling themselves xterm lack it: only those known to have it (a real
  // xterm sets XTERM_VERSION, a VTE terminal VTE_VERSION).
  for (const char* name : {"foot", "xterm-kitty", "alacritty", "wezterm", "xterm-ghostty"})
    features.repeat = features.repeat || term.starts_with(name);
  const char* vte = environment("VTE_VERSION");
  if (term.starts_with("xterm") && (environment("XTERM_VERSION") != nullptr || (vte && std::atoi(vte) >= 5200)))
    features.repeat = true;
  // These repeat whatever character came last; tmux (above) only an ASCII one.
  features.repeat_unicode = features.repeat;
  return features;
}

ColourDepth choose_colour_depth(const char* vesk_colours, const char* colorterm, const TerminalEntry& entry) {
  if (vesk_colours != nullptr) {
    if (std::strcmp(vesk_colours, "24bit") == 0) return ColourDepth::rgb24;
    if (std::strcmp(vesk_colours, "256") == 0) return ColourDepth::indexed256;
    if (std::strcmp(vesk_colours, "16") == 0) return ColourDepth::ansi16;
  }
  if (entry.colours < 8) return ColourDepth::monochrome;
  const bool says_truecolor =
      colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  if (entry.direct_colour || says_truecolor) return ColourDepth::rgb24;
  if (entry.colours >= 256) return ColourDepth::indexed256;
  return entry.colours >= 16 ? ColourDepth::ansi16 : ColourDepth::ansi8;
}

Renderer::Renderer(ColourDepth depth, bool steady_cursor, TerminalFeatures features, const Glyphs* glyphs)
    : depth_(depth),
      steady_cursor_(steady_cursor),
      features_(features),
      glyphs_(glyphs),
      painter_(depth, features, rows_, cols_, term_rows_, palette_, glyphs) {}

void Renderer::invalidate() {
  painter_ = Painter(depth_, features_, rows_, cols_, term_rows_, palette_, glyphs_);  // it knows nothing of the screen
  painter_in_step_ = false;
  cursor_shown_.reset();
  cursor_block_.reset();
  mouse_reporting_.reset();
}

void Renderer::reconfigure(ColourDepth depth, TerminalFeatures features) {
  depth_ = depth;
  features_ = features;
  composed_around_.reset();  // every cell's colours anew
  invalidate();
}

void Renderer::learn_colour(int index, std::uint32_t rgb) {
  if (index < 0 || index >= static_cast<int>(palette_.size())) return;
  palette_[static_cast<std::size_t>(index)] = rgb;
  painter_.learn_colour(index, rgb);
}

void Renderer::set_size(int cols, int rows) {
  cols_ = cols;
  term_rows_ = rows;
  rows_ = rows >= console::text_rows ? console::text_rows : console::text_rows - 1;
  if (rows_ == console::text_rows) top_ = 0;
  invalidate();
}

void Renderer::compose_row(const console::VideoMemory& vm, int row, const std::array<std::uint32_t, 16>& colour) {
  const Look empty{blank, colour[0], colour[0]};
  const Surroundings& around = *composed_around_;
  const bool graphics = around.mode == console::ScreenMode::graphics;
  // Only a 24-row view asks which rows hold something, and only of the first and the last.
  const bool asked = row == 0 || row == console::text_rows - 1;
  in_use_[row] = false;
  // The program may be writing the row right now: the row is composed from the copy it is later compared
  // with, so a cell that changes after the copy differs from it and is composed again.
  std::copy_n(vm.cells[row], console::text_cols, composed_cells_[row]);
  const console::Cell* cells = composed_cells_[row];
  for (int col = 0; col < console::text_cols; ++col) {
    const console::Cell& cell = cells[col];
    std::uint8_t code = cell.code;
    std::uint32_t fg = 0, bg = 0;
    const bool picture = graphics && (cell.code == blank || cell.code == 0);
    if (picture) {
      // Without colours a half is lit where it has any ink.
      auto half = [&](std::uint8_t attribute) {
        return depth_ != ColourDepth::monochrome ? colour[attribute] : attribute != 0 ? 0xFFFFFFU : 0U;
      };
      const std::uint8_t upper = dominant(vm, row * glyph_height, col * glyph_width);
      const std::uint8_t lower = dominant(vm, row * glyph_height + glyph_height / 2, col * glyph_width);
      code = upper_half_block;
      fg = half(upper);
      bg = half(lower);
      if (!glyphs_->utf8) code = blank, bg = half(upper != 0 ? upper : lower);
    } else {
      fg = colour[cell.fg & 15];
      bg = colour[cell.bg & 15];
    }
    const bool hidden = cell.blink && !around.blink_on && !graphics;  // blinking text in its off phase
    const bool pointer = row == around.pointer_row && col == around.pointer_col;
    const Look look = look_of(code, pointer ? bg : hidden ? bg : fg, pointer ? (hidden ? bg : fg) : bg, picture);
    screen_[row][col] = look;
    if (asked && !in_use_[row]) {
      const Look lit = !hidden ? look : pointer ? look_of(code, bg, fg, picture) : look_of(code, fg, bg, picture);
      in_use_[row] = lit != empty;
    }
  }
}

Renderer::ScreenRows Renderer::compose(const console::VideoMemory& vm, bool blink_on) {
  Surroundings around;
  around.mode = vm.mode;
  std::copy_n(vm.palette, around.palette.size(), around.palette.begin());
  if (vm.mouse.shown) {
    around.pointer_row = std::min(vm.mouse.y / 8, console::text_rows - 1);
    around.pointer_col = std::min(vm.mouse.x / 8, console::text_cols - 1);
  }
  around.blink_on = blink_on;
  // A picture's pixels may change under any cell, and a new mode or palette changes them all. Otherwise a row
  // changes with its cells, with the pointer coming or going, and with the blink phase where something blinks.
  const std::optional<Surroundings> before = std::exchange(composed_around_, around);
  const bool all = !before || around.mode == console::ScreenMode::graphics || before->mode != around.mode ||
                   before->palette != around.palette;
  const bool phase_turned = before && before->blink_on != blink_on;
  const bool pointer_moved =
      before && (before->pointer_row != around.pointer_row || before->pointer_col != around.pointer_col);
  std::array<std::uint32_t, 16> colour{};
  for (int i = 0; i < 16; ++i) colour[i] = terminal_colour(depth_, console::ega_rgb(vm.palette[i] & 63));
  ScreenRows composed;
  for (int row = 0; row < console::text_rows; ++row) {
    const console::Cell* cells = vm.cells[row];
    const bool stale = all || !std::equal(cells, cells + console::text_cols, composed_cells_[row]) ||
                       (pointer_moved && (row == before->pointer_row || row == around.pointer_row)) ||
                       (phase_turned &&
                        std::any_of(cells, cells + console::text_cols, [](const console::Cell& c) { return c.blink; }));
    if (!stale) continue;
    compose_row(vm, row, colour);
    composed.set(static_cast<std::size_t>(row));
  }
  return composed;
}

// Which rows a 24-row terminal shows: 2-25 while row 25 holds something (anything unlike an empty cell on
// attribute 0, in either blink phase) or the cursor and row 1 does not, or the cursor is on row 25; 1-24
// while row 25 is empty.
// With both rows in use and the cursor on neither, the view stays as it is, so it does not swing.
int Renderer::choose_top(int cursor_row) const {
  if (rows_ == console::text_rows) return 0;
  const bool last_used = in_use_[console::text_rows - 1] || cursor_row == console::text_rows;
  const bool first_used = in_use_[0] || cursor_row == 1;
  if (!last_used) return 0;
  if (cursor_row == console::text_rows || !first_used) return 1;
  return top_;
}

namespace {

// The colours a changed cell is drawn in: a blank's only its background.
std::pair<std::uint32_t, std::uint32_t> pen_of(const Look& look) {
  return look.blank() ? std::pair(look.bg, look.bg) : std::pair(look.fg, look.bg);
}

// Draws the rows of `want` that differ from what `p` shows: row by row, or with `by_colour` the changed cells
// of one pen all over the screen first, then those of the next (in the order the pens first come), so that
// a screen of labels in one colour and text in another changes colours twice rather than twice a line.
// False where drawing by colour cannot differ (fewer than two pens) or would take too many passes.
bool draw_rows(Painter& p, const LookRow* want, int rows, bool by_colour) {
  if (!by_colour) {
    for (int r = 0; r < rows; ++r)
      if (p.shown()[r] != want[r]) p.draw_row(r, want[r]);
    return true;
  }
  constexpr std::size_t most_pens = 8;
  std::array<std::pair<std::uint32_t, std::uint32_t>, most_pens> pens{};
  std::size_t count = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < console::text_cols; ++c) {
      if (p.shown()[r][c] == want[r][c]) continue;
      const auto pen = pen_of(want[r][c]);
      if (std::find(pens.begin(), pens.begin() + count, pen) != pens.begin() + count) continue;
      if (count == most_pens) return false;
      pens[count++] = pen;
    }
  }
  if (count < 2) return false;
  for (std::size_t i = 0; i < count; ++i) {
    for (int r = 0; r < rows; ++r) {
      if (p.shown()[r] == want[r]) continue;
      LookRow part = p.shown()[r];
      for (int c = 0; c < console::text_cols; ++c)
        if (part[c] != want[r][c] && pen_of(want[r][c]) == pens[i]) part[c] = want[r][c];
      if (part != p.shown()[r]) p.draw_row(r, part);
    }
  }
  draw_rows(p, want, rows, false);  // what a pass changed under another's cells (a slid row)
  return true;
}

}  // namespace

// Draws `want` row by row and colour by colour: as it stands, and where several rows change also after
// moving the rows that moved and, when most rows change, on a cleared screen, keeping the shortest (the
// alternatives are drawn on copies).
void Renderer::paint(const LookRow* want, const ScreenRows& changed) {
  const int changed_rows = static_cast<int>(changed.count());
  if (changed_rows == 1) {
    for (int r = 0; r < rows_; ++r)
      if (changed[static_cast<std::size_t>(r)]) painter_.draw_row(r, want[r]);
    return;
  }
  std::optional<Painter> best;
  auto draw_from = [&](const Painter& start) {
    for (const bool by_colour : {false, true}) {
      Painter p = start;
      if (draw_rows(p, want, rows_, by_colour) && (!best || p.written() < best->written())) best = std::move(p);
    }
  };
  draw_from(painter_);
  std::optional<RowMove> move =
      changed_rows >= 3 && features_.line_moves ? find_row_move(painter_.shown(), want, rows_) : std::nullopt;
  if (move) {
    Painter moved = painter_;
    // A few blocks of rows may have moved, each its own way.
    for (int i = 1; move; move = i++ < 3 ? find_row_move(moved.shown(), want, rows_) : std::nullopt) {
      const int n = std::abs(move->shift);
      const int incoming = move->shift > 0 ? move->bottom - n + 1 : move->top;
      moved.move_rows(move->top, move->bottom, move->shift, common_blank(want, incoming, incoming + n));
    }
    draw_from(moved);
  }
  if (changed_rows >= rows_ / 2) {
    Painter cleared = painter_;
    if (cleared.clear(common_blank(want, 0, rows_))) draw_from(cleared);
  }
  painter_ = std::move(*best);
}

std::string Renderer::update(const console::VideoMemory& vm, bool blink_on) {
  const ScreenRows composed = compose(vm, blink_on);
  const bool cursor = vm.mode == console::ScreenMode::text && vm.cursor.visible && vm.cursor.row >= 1 &&
                      vm.cursor.row <= console::text_rows && vm.cursor.col >= 1 && vm.cursor.col <= console::text_cols;
  const int top = choose_top(cursor ? vm.cursor.row : 0);
  if (top != top_) painter_in_step_ = false;
  top_ = top;
  // Only rows composed anew can differ from what the terminal shows, while the painter is in step.
  const LookRow* want = screen_.data() + top_;
  ScreenRows changed;
  for (int r = 0; r < rows_; ++r) {
    const bool suspect = !painter_in_step_ || composed[static_cast<std::size_t>(r + top_)];
    if (suspect && painter_.shown()[r] != want[r]) changed.set(static_cast<std::size_t>(r));
  }
  painter_in_step_ = true;
  std::string out;
  const bool mouse = vm.mouse.shown != 0;
  if (features_.mouse && mouse_reporting_ != mouse) {
    out += mouse ? mouse_on : mouse_off;
    mouse_reporting_ = mouse;
  }
  if (changed.any()) {
    paint(want, changed);
    const std::string body = painter_.take();
    // A long update is drawn with the cursor hidden, so it does not flicker over the cells being drawn.
    constexpr std::size_t long_update = 256;
    if (features_.hides_cursor && cursor_shown_ != false && body.size() >= long_update) {
      out += "\x1b[?25l";
      cursor_shown_ = false;
    }
    out += body;
  }
  const int cursor_row = vm.cursor.row - top_;
  if (cursor && cursor_row >= 1 && cursor_row <= rows_) {
    painter_.move_to(cursor_row, vm.cursor.col);
    out += painter_.take();
    // The terminal draws its own cursor: a block when the scan lines cover half the cell or more, else an
    // underline; blinking unless told to stay steady.
    const CursorLines lines = cursor_lines(vm.cursor);
    const bool block = lines.last - lines.first + 1 >= console::glyph_height / 2;
    if (shape_cursor_ && cursor_block_ != block) {
      out += block ? (steady_cursor_ ? "\x1b[2 q" : "\x1b[1 q") : (steady_cursor_ ? "\x1b[4 q" : "\x1b[3 q");
      cursor_block_ = block;
    }
    if (features_.hides_cursor && cursor_shown_ != true) out += "\x1b[?25h";
    cursor_shown_ = true;
  } else if (features_.hides_cursor && cursor_shown_ != false) {
    out += "\x1b[?25l";
    cursor_shown_ = false;
  }
  return out;
}

}  // namespace host::terminal
