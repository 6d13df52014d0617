// Console operations on top of the video memory and the device.
//
// Text goes to the cursor inside the text window: a character beyond column 80
// wraps to the next row, and a line end (or a wrap) on the window's bottom row
// scrolls the window up. In mode 9 every character also replaces its 8x14 pixel
// block, so scrolling moves pixels and cells together. Input is drained from the
// device only inside waits; an armed function key runs its handler there and
// never reaches the key buffer.
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "console/cp437.h"
#include "console/font.h"

namespace console {
namespace {

constexpr auto frame = std::chrono::milliseconds(40);  // how long read_key waits for a key
constexpr int quiet_passes_before_seconds = 12;        // half a second of frames
// Once this many keys wait unread, deliver_key drops further ones silently; the oldest keys are
// kept.
constexpr std::size_t key_buffer_size = 64;

std::tm utc_parts(TimePoint t) {
  const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return parts;
}

// Only the last two decimal digits survive: 7 gives "07" and 123 gives "23". Callers pass values
// that are not negative.
std::string two_digits(int v) {
  return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

// Zero means there is no such trap, and the three function-key setters use that as their range
// check before indexing traps_.
std::uint8_t scan_of_trap(int n) {
  if (n >= 1 && n <= 10) return static_cast<std::uint8_t>(scan::f1 + n - 1);
  if (n == trap_f11) return scan::f11;
  if (n == trap_f12) return scan::f12;
  return 0;
}

// What the numeric keypad gives with Num Lock off.
std::uint8_t keypad_scan(std::uint8_t code) {
  switch (code) {
    case '7':
      return scan::home;
    case '8':
      return scan::up;
    case '9':
      return scan::page_up;
    case '4':
      return scan::left;
    case '5':
      return scan::keypad_centre;
    case '6':
      return scan::right;
    case '1':
      return scan::end;
    case '2':
      return scan::down;
    case '3':
      return scan::page_down;
    case '0':
      return scan::insert;
    default:
      return scan::del;
  }
}

}  // namespace

// The sign column is always filled and a space always follows, so 5 gives " 5 " and -5 gives "-5
// ".
std::string number_text(long value) {
  std::string text(1, value < 0 ? '-' : ' ');
  text.append(std::to_string(value < 0 ? -value : value));
  text.push_back(' ');
  return text;
}

Console::Console(Device& device, SharedValues shared)
    : device_(device), vm_(device.video()), shared_(std::move(shared)) {
  row_ = std::clamp<int>(vm_.cursor.row, 1, text_rows);
  col_ = std::clamp<int>(vm_.cursor.col, 1, text_cols);
  show_progress();
}

// Runs one step at a time until a step returns normally, which gives status 0. Exceptions carry
// control here from any depth: LeaveTo names the next step, ProgramEnd gives the status, and
// ConsoleError makes the error handler the next step. Once that handler has been started, a
// further ConsoleError ends the run with 1, as does one raised with no handler set.
int Console::run(const std::function<void()>& entry) {
  std::function<void()> step = entry;
  bool in_error_handler = false;
  for (;;) {
    try {
      step();
      return 0;
    } catch (LeaveTo& leave) {
      // The next step starts from this loop after the old one has unwound, so a long series of
      // leaves does not deepen the stack.
      step = std::move(leave.next);
    } catch (const ProgramEnd& end) {
      device_.present();
      return end.status;
    } catch (const ConsoleError& e) {
      if (!error_handler_ || in_error_handler) return 1;
      in_error_handler = true;
      error_number_ = e.number();
      step = error_handler_;
    }
  }
}

void Console::end_program(int status) { throw ProgramEnd{status}; }

// ---------------------------------------------------------------- screen

void Console::touch() { vm_.touch(); }

// Both checks come before any change, so a refused mode leaves the screen as it was. The colours,
// palette and text window are not reset here.
void Console::set_screen_mode(int mode) {
  if (mode != 0 && mode != 9) raise_error(error::illegal_function_call);
  if (mode == 9 && !device_.has_graphics()) raise_error(error::illegal_function_call);
  vm_.mode = mode == 9 ? ScreenMode::graphics : ScreenMode::text;
  for (auto& row : vm_.cells)
    for (auto& cell : row) cell = Cell{' ', 7, 0, 0};
  for (auto& row : vm_.pixels) std::fill(std::begin(row), std::end(row), 0);
  viewport_ = false;
  vx1_ = vy1_ = 0;
  vx2_ = screen_width - 1;
  vy2_ = screen_height - 1;
  row_ = col_ = 1;
  vm_.cursor.row = vm_.cursor.col = 1;
  touch();
}

void Console::locate(int row, int col) {
  if (row < 1 || row > text_rows || col < 1 || col > text_cols) raise_error(error::illegal_function_call);
  row_ = row;
  col_ = col;
  if (vm_.cursor.row != row || vm_.cursor.col != col) {
    vm_.cursor.row = static_cast<std::uint8_t>(row);
    vm_.cursor.col = static_cast<std::uint8_t>(col);
    // Moving a hidden cursor changes nothing on show, so it does not count as a change. The change
    // counter decides when wait_until presents and whether read_key_wait sees a quiet loop, so
    // needless touches would cost both.
    if (vm_.cursor.visible) touch();
  }
}

void Console::locate(int row, int col, bool cursor_visible) {
  locate(row, col);
  show_cursor(cursor_visible);
}

void Console::locate(int row, int col, bool cursor_visible, int start_line, int end_line) {
  locate(row, col, cursor_visible);
  set_cursor_shape(start_line, end_line);
}

void Console::show_cursor(bool visible) {
  if (vm_.cursor.visible != visible) {
    vm_.cursor.visible = visible;
    touch();
  }
}

// Lines outside the glyph are clamped instead of raising an error, unlike the positions given to
// locate.
void Console::set_cursor_shape(int start_line, int end_line) {
  const auto start = static_cast<std::uint8_t>(std::clamp(start_line, 0, glyph_height - 1));
  const auto end = static_cast<std::uint8_t>(std::clamp(end_line, 0, glyph_height - 1));
  if (vm_.cursor.start_line != start || vm_.cursor.end_line != end) {
    vm_.cursor.start_line = start;
    vm_.cursor.end_line = end;
    if (vm_.cursor.visible) touch();
  }
}

void Console::write_cell(int row, int col, const Cell& cell) {
  Cell& target = vm_.cell(row, col);
  // In mode 9 a drawing may lie under an unchanged cell: the block is always redrawn.
  const bool pixels_changed = vm_.mode == ScreenMode::graphics && draw_glyph(row, col, cell.code, cell.fg);
  if (target == cell && !pixels_changed) return;
  target = cell;
  touch();
}

// Row and column count from 1, so row 2, column 3 starts at pixel x 16, y 14. The highest bit of
// each font byte is the leftmost pixel, and clear bits are written as colour 0, which erases
// whatever was drawn under the character. The result says whether any pixel really changed, so
// that write_cell can skip the touch.
bool Console::draw_glyph(int row, int col, std::uint8_t code, int fg) {
  const int x0 = (col - 1) * glyph_width, y0 = (row - 1) * glyph_height;
  bool changed = false;
  for (int line = 0; line < glyph_height; ++line) {
    const std::uint8_t bits = font_8x14[code][line];
    for (int dx = 0; dx < glyph_width; ++dx) {
      const std::uint8_t value = (bits & (0x80 >> dx)) ? static_cast<std::uint8_t>(fg) : 0;
      changed |= vm_.pixels[y0 + line][x0 + dx] != value;
      vm_.pixels[y0 + line][x0 + dx] = value;
    }
  }
  return changed;
}

void Console::put_code(std::uint8_t code) {
  // The wrap is delayed: a character in column 80 leaves col_ at 81, and only the next character
  // moves to a new row. That lets the last column of the window's bottom row be filled without
  // scrolling.
  if (col_ > text_cols) {
    col_ = 1;
    line_end();
  }
  // Foregrounds 16 to 31 are the colours 0 to 15 with blinking: 20 is stored as colour 4 with
  // blink 1.
  Cell cell{code, static_cast<std::uint8_t>(fg_ & 15), static_cast<std::uint8_t>(bg_ & 15),
            static_cast<std::uint8_t>(fg_ >= 16 ? 1 : 0)};
  if (vm_.mode == ScreenMode::graphics) cell.bg = 0, cell.blink = 0;
  write_cell(row_, col_, cell);
  ++col_;
}

void Console::line_end() {
  col_ = 1;
  // Only the window's exact bottom row scrolls. A position set below the window by locate moves
  // down without scrolling and stays on the last screen row once there.
  if (row_ == bottom_)
    scroll_window();
  else if (row_ < text_rows)
    ++row_;
}

void Console::scroll_window() {
  // Rows are copied from the top down, so each one is read before it is overwritten.
  for (int row = top_; row < bottom_; ++row)
    for (int col = 1; col <= text_cols; ++col) vm_.cell(row, col) = vm_.cell(row + 1, col);
  const Cell blank{' ', static_cast<std::uint8_t>(fg_ & 15),
                   static_cast<std::uint8_t>(vm_.mode == ScreenMode::graphics ? 0 : bg_ & 15), 0};
  for (int col = 1; col <= text_cols; ++col) vm_.cell(bottom_, col) = blank;
  if (vm_.mode == ScreenMode::graphics) {
    const int first = (top_ - 1) * glyph_height, last = bottom_ * glyph_height;
    for (int y = first; y < last - glyph_height; ++y)
      std::copy_n(vm_.pixels[y + glyph_height], screen_width, vm_.pixels[y]);
    for (int y = last - glyph_height; y < last; ++y) std::fill_n(vm_.pixels[y], screen_width, 0);
  }
  touch();
}

void Console::print_cp437(std::string_view bytes) {
  for (const char c : bytes) put_code(static_cast<std::uint8_t>(c));
  vm_.cursor.row = static_cast<std::uint8_t>(row_);
  // With a wrap pending col_ is 81, which is not a screen column, so the visible cursor stays on
  // column 80.
  vm_.cursor.col = static_cast<std::uint8_t>(std::min(col_, text_cols));
}

void Console::print_text(std::string_view utf8) { print_cp437(utf8_to_cp437(utf8)); }

void Console::print_line(std::string_view utf8) {
  print_text(utf8);
  // Text that ends exactly in column 80 still advances by one row only, because line_end clears
  // the pending wrap by setting col_ to 1.
  line_end();
  vm_.cursor.row = static_cast<std::uint8_t>(row_);
  vm_.cursor.col = 1;
}

// A target left of the current position is reached on the next row: from column 15, tab_to(10)
// ends the line and prints 9 spaces. From column 4 it prints 6 on the same row. The gap is really
// printed, so it overwrites what was there.
void Console::tab_to(int col) {
  col = std::clamp(col, 1, text_cols);
  if (col_ > col) line_end();
  print_cp437(std::string(static_cast<std::size_t>(col - col_), ' '));
}

void Console::print_spaces(int n) {
  if (n > 0) print_cp437(std::string(static_cast<std::size_t>(n), ' '));
}

// The cursor always moves to the window's first column and top row, even when the same window is
// set again.
void Console::set_text_window(int top, int bottom) {
  if (top < 1 || bottom > text_rows || top > bottom) raise_error(error::illegal_function_call);
  top_ = top;
  bottom_ = bottom;
  locate(top, 1);
}

void Console::reset_text_window() { set_text_window(1, text_rows); }

void Console::clear_screen() {
  // With a viewport the text window is ignored and only the viewport's pixels are cleared;
  // otherwise the rows of the text window are cleared across the full width.
  if (vm_.mode == ScreenMode::graphics && viewport_) {
    fill_rect(vx1_, vy1_, vx2_, vy2_, 0);
    // Cells whose whole block was blanked no longer hold a character.
    for (int row = 1; row <= text_rows; ++row)
      for (int col = 1; col <= text_cols; ++col) {
        const int x = (col - 1) * glyph_width, y = (row - 1) * glyph_height;
        // For a viewport from x 10 to 30, column 3 (pixels 16 to 23) lies wholly inside, while
        // columns 2 (8 to 15) and 4 (24 to 31) are cut by its edges and keep their characters.
        if (x >= vx1_ && x + glyph_width - 1 <= vx2_ && y >= vy1_ && y + glyph_height - 1 <= vy2_)
          vm_.cell(row, col) = Cell{' ', 7, 0, 0};
      }
  } else {
    const Cell blank{' ', static_cast<std::uint8_t>(fg_ & 15),
                     static_cast<std::uint8_t>(vm_.mode == ScreenMode::graphics ? 0 : bg_ & 15), 0};
    for (int row = top_; row <= bottom_; ++row)
      for (int col = 1; col <= text_cols; ++col) vm_.cell(row, col) = blank;
    if (vm_.mode == ScreenMode::graphics)
      for (int y = (top_ - 1) * glyph_height; y < bottom_ * glyph_height; ++y)
        std::fill_n(vm_.pixels[y], screen_width, 0);
  }
  locate(top_, 1);
  // locate does not touch when the cursor is hidden or already in place, so the cleared cells need
  // a touch of their own.
  touch();
}

void Console::set_colour(int fg) {
  if (fg < 0 || fg > 31) raise_error(error::illegal_function_call);
  fg_ = fg;
}

void Console::set_colour(int fg, int bg) {
  // The background is checked first and stored last, so an error in either value leaves both
  // colours unchanged.
  if (bg < 0 || bg > 15) raise_error(error::illegal_function_call);
  set_colour(fg);
  bg_ = bg;
}

void Console::set_palette(int attribute, int ega_colour) {
  if (attribute < 0 || attribute > 15 || ega_colour < 0 || ega_colour > 63) raise_error(error::illegal_function_call);
  if (vm_.palette[attribute] == ega_colour) return;
  vm_.palette[attribute] = static_cast<std::uint8_t>(ega_colour);
  touch();
}

// ---------------------------------------------------------------- graphics

int Console::resolve_colour(int colour) const { return (colour < 0 ? fg_ : colour) & 15; }

// The bounds cover the whole screen when no viewport is set and never reach beyond it. This test
// therefore also keeps set_pixel and the flood fill inside the pixel array.
bool Console::in_clip(int x, int y) const { return x >= vx1_ && x <= vx2_ && y >= vy1_ && y <= vy2_; }

void Console::set_pixel(int x, int y, int colour) {
  if (!in_clip(x, y)) return;
  auto& p = vm_.pixels[y][x];
  const auto value = static_cast<std::uint8_t>(colour & 15);
  if (p != value) {
    p = value;
    touch();
  }
}

// Reading is bounded by the screen and not by the viewport; a point off the screen gives 0 without
// an error.
int Console::pixel(int x, int y) const {
  if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) return 0;
  return vm_.pixels[y][x];
}

// Corners may come in any order, and the part outside the viewport is cut off. The colour is
// stored as given, so callers reduce it to 0 to 15 first.
void Console::fill_rect(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = std::max(y1, vy1_); y <= std::min(y2, vy2_); ++y)
    for (int x = std::max(x1, vx1_); x <= std::min(x2, vx2_); ++x) vm_.pixels[y][x] = static_cast<std::uint8_t>(colour);
  touch();
}

void Console::draw_line(int x1, int y1, int x2, int y2, int colour, LineKind kind) {
  if (vm_.mode != ScreenMode::graphics) raise_error(error::illegal_function_call);
  const int c = resolve_colour(colour);
  if (kind == LineKind::filled_box) return fill_rect(x1, y1, x2, y2, c);
  if (kind == LineKind::box) {
    draw_line(x1, y1, x2, y1, c);
    draw_line(x2, y1, x2, y2, c);
    draw_line(x2, y2, x1, y2, c);
    draw_line(x1, y2, x1, y1, c);
    return;
  }
  // Bresenham's line for all directions; dy is kept negative so that one error term serves both
  // axes. From (0,0) to (4,2), dx is 4, dy is -2 and err starts at 2, which sets (0,0), (1,1),
  // (2,1), (3,2) and (4,2).
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set_pixel(x1, y1, c);
    if (x1 == x2 && y1 == y2) break;
    // Both tests use the error from before this step, and both may pass, which gives a diagonal
    // move. Taking e2 again between them would bend the line.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

void Console::draw_circle(int x, int y, int radius, int colour) {
  if (vm_.mode != ScreenMode::graphics) raise_error(error::illegal_function_call);
  const int c = resolve_colour(colour);
  // Pixels of the 640x350 screen are taller than wide: the vertical radius is shortened
  // so the circle looks round on a 4:3 display.
  const double aspect = (4.0 / 3.0) * (350.0 / 640.0);
  const double ry = radius * aspect;
  // The circumference is about 6.28 radii, so 8 steps per unit of radius move less than a pixel
  // each and leave no gaps. The minimum of 16 serves very small circles.
  const int steps = std::max(16, radius * 8);
  int last_x = -1, last_y = -1;
  for (int i = 0; i <= steps; ++i) {
    const double a = 2.0 * M_PI * i / steps;
    const int px = x + static_cast<int>(std::lround(radius * std::cos(a)));
    // The sine is subtracted because y grows downwards. With radius 100, ry is about 72.9, so the
    // top lies 73 lines above the centre.
    const int py = y - static_cast<int>(std::lround(ry * std::sin(a)));
    if (px != last_x || py != last_y) set_pixel(px, py, c);
    last_x = px, last_y = py;
  }
}

void Console::paint(int x, int y, int colour, int border) {
  const int c = resolve_colour(colour);
  // A solid colour is a tile of one row with one byte per colour bit: colour 5 becomes FF, 00, FF,
  // 00.
  const std::vector<std::uint8_t> solid = {
      static_cast<std::uint8_t>(c & 1 ? 0xFF : 0), static_cast<std::uint8_t>(c & 2 ? 0xFF : 0),
      static_cast<std::uint8_t>(c & 4 ? 0xFF : 0), static_cast<std::uint8_t>(c & 8 ? 0xFF : 0)};
  paint_tiled(x, y, solid, border);
}

// The tile holds four bytes per row, one for each colour bit, and repeats every 8 pixels across. A
// start point outside the viewport paints nothing and raises no error.
void Console::paint_tiled(int x, int y, const std::vector<std::uint8_t>& tile, int border) {
  if (vm_.mode != ScreenMode::graphics) raise_error(error::illegal_function_call);
  if (tile.empty() || tile.size() % 4 != 0) raise_error(error::illegal_function_call);
  if (!in_clip(x, y)) return;
  border &= 15;
  const int tile_rows = static_cast<int>(tile.size() / 4);
  auto tile_colour = [&](int px, int py) {
    // The pattern is anchored to the screen and not to the start point, so neighbouring fills line
    // up. With the one-row tile 80 00 80 00, pixels whose x is a multiple of 8 get colour 1 + 4 =
    // 5 and the others 0.
    const int r = py % tile_rows, bit = 0x80 >> (px % 8);
    int c = 0;
    for (int plane = 0; plane < 4; ++plane)
      if (tile[static_cast<std::size_t>(r * 4 + plane)] & bit) c |= 1 << plane;
    return c;
  };
  // Scan-line flood fill bounded by the border colour; each pixel is visited once.
  std::vector<std::uint8_t> done(static_cast<std::size_t>(screen_width * screen_height), 0);
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    const int sx = stack.back().first, sy = stack.back().second;
    stack.pop_back();
    // The clip test must come first, since the other two index arrays with the same position. The
    // done marks are needed because a painted pixel may still differ from the border colour and
    // would otherwise be filled again without end.
    auto open = [&](int px) {
      return in_clip(px, sy) && vm_.pixels[sy][px] != border && !done[static_cast<std::size_t>(sy * screen_width + px)];
    };
    // The same pixel can be pushed several times before its turn comes; the later entries are
    // dropped here.
    if (!open(sx)) continue;
    int left = sx, right = sx;
    while (open(left - 1)) --left;
    while (open(right + 1)) ++right;
    for (int px = left; px <= right; ++px) {
      done[static_cast<std::size_t>(sy * screen_width + px)] = 1;
      vm_.pixels[sy][px] = static_cast<std::uint8_t>(tile_colour(px, sy));
    }
    // Every pixel above and below the span is pushed, not just one per gap, so openings between
    // border pixels are all found. Whether each is open is decided when it is popped.
    for (const int ny : {sy - 1, sy + 1}) {
      if (ny < vy1_ || ny > vy2_) continue;
      for (int px = left; px <= right; ++px) stack.emplace_back(px, ny);
    }
  }
  touch();
}

void Console::set_viewport(int x1, int y1, int x2, int y2, int fill, int border) {
  if (vm_.mode != ScreenMode::graphics) raise_error(error::illegal_function_call);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 < 0 || y1 < 0 || x2 >= screen_width || y2 >= screen_height) raise_error(error::illegal_function_call);
  // The border lies one pixel outside the new viewport, so it is drawn with the clip opened to the
  // whole screen; the old viewport could cut it off. Border sides that fall off the screen, such
  // as x -1 when x1 is 0, are discarded by set_pixel.
  reset_viewport();
  if (border >= 0) draw_line(x1 - 1, y1 - 1, x2 + 1, y2 + 1, border, LineKind::box);
  viewport_ = true;
  vx1_ = x1, vy1_ = y1, vx2_ = x2, vy2_ = y2;
  if (fill >= 0) fill_rect(x1, y1, x2, y2, fill & 15);
}

void Console::reset_viewport() {
  viewport_ = false;
  vx1_ = vy1_ = 0;
  vx2_ = screen_width - 1;
  vy2_ = screen_height - 1;
}

// ---------------------------------------------------------------- input and traps

Console::Trap* Console::trap_for(const std::string& key) {
  // Only extended keys, whose second byte is the scan code, can be trapped. A key whose trap is
  // not enabled gives null, and deliver_key then buffers it like any other.
  if (!key::is_extended(key)) return nullptr;
  const auto scan_code = static_cast<std::uint8_t>(key[1]);
  for (int n = 1; n < static_cast<int>(traps_.size()); ++n)
    if (scan_of_trap(n) == scan_code)
      return traps_[static_cast<std::size_t>(n)].enabled ? &traps_[static_cast<std::size_t>(n)] : nullptr;
  return nullptr;
}

void Console::accept_event(const InputEvent& event) {
  ++events_accepted_;
  polling_.paced();
  switch (event.kind) {
    case InputEvent::Kind::key: {
      if (event.code == 0) return deliver_key(key::extended(event.scan));
      char c = static_cast<char>(event.code);
      if (vm_.keyboard_flags & keyboard_flag::caps_lock) {
        if (c >= 'a' && c <= 'z')
          c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
          c = static_cast<char>(c - 'A' + 'a');
      }
      return deliver_key(std::string(1, c));
    }
    case InputEvent::Kind::keypad:
      if (std::string_view("0123456789.").find(static_cast<char>(event.code)) == std::string_view::npos)
        return;  // no key of the keypad
      if (vm_.keyboard_flags & keyboard_flag::num_lock)
        return deliver_key(std::string(1, static_cast<char>(event.code)));
      return deliver_key(key::extended(keypad_scan(event.code)));
    case InputEvent::Kind::mouse:
      mouse_.x = std::clamp<int>(event.x, 0, screen_width - 1);
      mouse_.y = std::clamp<int>(event.y, 0, 199);
      if (event.buttons & ~mouse_.buttons) {
        press_ = MouseState{event.buttons, mouse_.x, mouse_.y};
      }
      mouse_.buttons = event.buttons;
      held_before_show_ &= event.buttons;
      if (vm_.mouse.shown && (vm_.mouse.x != mouse_.x || vm_.mouse.y != mouse_.y)) {
        vm_.mouse.x = static_cast<std::uint16_t>(mouse_.x);
        vm_.mouse.y = static_cast<std::uint16_t>(mouse_.y);
        touch();
      }
      vm_.mouse.buttons = event.buttons;
      return;
    case InputEvent::Kind::quit:
      return deliver_key(key::function(10));
  }
}

void Console::deliver_key(std::string key) {
  if (Trap* trap = trap_for(key)) {
    // The handler may itself wait and so poll the same key again. Such presses are counted and run
    // afterwards by fire_trap instead of nesting.
    if (trap->running) {
      ++trap->held;
      return;
    }
    return fire_trap(static_cast<int>(trap - traps_.data()));
  }
  if (keys_.size() < key_buffer_size) keys_.push_back(std::move(key));
}

void Console::fire_trap(int n) {
  Trap& trap = traps_[static_cast<std::size_t>(n)];
  for (;;) {
    trap.running = true;
    try {
      trap.handler();
    } catch (...) {
      // A handler may leave by throwing, for example LeaveTo. If running stayed set, later presses
      // would only be counted and the handler would never run again.
      trap.running = false;
      trap.held = 0;
      throw;
    }
    trap.running = false;
    // Two presses during the first run give three runs in all. If the handler disabled its own
    // trap, the presses still held are dropped.
    if (trap.held == 0 || !trap.enabled) break;
    --trap.held;
  }
  trap.held = 0;
}

void Console::poll_events() {
  while (auto event = device_.take_event()) accept_event(*event);
}

// Events are drained before the deadline is tested, so input already queued is handled even when
// the deadline has passed. Trap handlers run inside this call and may throw out of it.
void Console::wait_until(Instant deadline, Until until) {
  const std::uint64_t events = events_accepted_;
  for (;;) {
    poll_events();
    if (until == Until::key && !keys_.empty()) return;
    if (until == Until::input && events_accepted_ != events) return;
    if (device_.monotonic_now() >= deadline) return;
    // The screen is presented just before blocking and only if it changed since the last time, so
    // a burst of drawing costs one present.
    if (presented_ != vm_.changes.load(std::memory_order_relaxed)) {
      presented_ = vm_.changes.load(std::memory_order_relaxed);
      device_.present();
    }
    device_.wait_event(deadline);
  }
}

std::string Console::take_key() {
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

void Console::pause(double seconds) {
  polling_.paced();
  // Zero or less waits for a key without limit. In both cases the key that ends the pause stays in
  // the buffer for the next read.
  if (seconds <= 0) {
    while (keys_.empty()) wait_until(device_.monotonic_now() + std::chrono::hours(24), Until::key);
    return;
  }
  const auto deadline =
      device_.monotonic_now() + std::chrono::duration_cast<Instant::duration>(std::chrono::duration<double>(seconds));
  wait_until(deadline, Until::key);
}

void Console::delay_ms(int ms) {
  polling_.paced();
  // Keys pressed during the delay are buffered or run their traps, but do not shorten it.
  wait_until(device_.monotonic_now() + std::chrono::milliseconds(ms), Until::deadline);
}

Instant Console::monotonic_now() {
  polling_.paced();
  return device_.monotonic_now();
}

// A loop that has polled for half a second without showing anything new, and whose only
// change since then (if any) came right after a wake-up at a whole second, shows nothing
// but the clock line: it needs to run again only when the clock's second turns. Any loop
// that waits, sounds a tone, reads the monotonic clock, takes input or changes the screen
// more often keeps the pace of a frame.
Console::ReadKeyWait Console::read_key_wait() {
  const std::uint32_t changes = vm_.changes.load(std::memory_order_relaxed);
  // A change made after waking on a whole second is forgiven, since that is the clock line being
  // redrawn. Otherwise any change since the last empty read sets the count back to 0.
  const bool quiet = changes == polling_.changes || polling_.woke_on_second;
  polling_.quiet_passes = quiet ? std::min(polling_.quiet_passes + 1, quiet_passes_before_seconds) : 0;
  const Instant now = device_.monotonic_now();
  if (polling_.quiet_passes < quiet_passes_before_seconds) return {now + frame, false};
  // At 300 ms past a second the wait is 700 ms, which ends as the next second begins.
  const auto into_second = device_.now().time_since_epoch() % std::chrono::seconds(1);
  return {now + std::chrono::duration_cast<Instant::duration>(std::chrono::seconds(1) - into_second), true};
}

std::string Console::read_key() {
  poll_events();
  if (keys_.empty()) {
    const ReadKeyWait wait = read_key_wait();
    // Any event ends this wait, not just a key, so a loop that also reads the mouse reacts at
    // once. With no key the result is an empty string.
    wait_until(wait.deadline, Until::input);
    if (keys_.empty()) {
      // An early return caused by an event is not a wake-up on the second, so the deadline must
      // really have passed.
      polling_.woke_on_second = wait.to_second && device_.monotonic_now() >= wait.deadline;
      polling_.changes = vm_.changes.load(std::memory_order_relaxed);
      return {};
    }
  }
  polling_.paced();
  return take_key();
}

std::string Console::wait_key() {
  polling_.paced();
  while (keys_.empty()) wait_until(device_.monotonic_now() + std::chrono::hours(24), Until::key);
  return take_key();
}

void Console::discard_keys() {
  // Events still queued in the device are taken first, or they would turn up as keys after the
  // clear. Armed traps still run for them.
  poll_events();
  keys_.clear();
}

std::string Console::read_line(bool stay_on_line, int max_length) {
  const bool cursor_was_visible = vm_.cursor.visible;
  show_cursor(true);
  std::string text;
  for (;;) {
    const std::string k = wait_key();
    if (k == key::enter) break;
    if (k == key::backspace) {
      if (text.empty()) continue;
      text.pop_back();
      if (col_ > 1) --col_;
      write_cell(row_, col_, Cell{' ', static_cast<std::uint8_t>(fg_ & 15), static_cast<std::uint8_t>(bg_ & 15), 0});
      locate(row_, col_);
      continue;
    }
    if (k.size() != 1 || static_cast<unsigned char>(k[0]) < 32 || static_cast<unsigned char>(k[0]) > 126) continue;
    // Input stops at column 80 instead of wrapping, so backspace only ever has to step back within
    // one row.
    if (col_ > text_cols || (max_length > 0 && static_cast<int>(text.size()) >= max_length)) continue;
    text += k;
    print_cp437(k);
  }
  if (!stay_on_line) {
    line_end();
    vm_.cursor.row = static_cast<std::uint8_t>(row_);
    vm_.cursor.col = 1;
  }
  show_cursor(cursor_was_visible);
  return text;
}

std::string Console::clock_time() {
  const std::tm t = utc_parts(device_.now());
  return two_digits(t.tm_hour) + ":" + two_digits(t.tm_min) + ":" + two_digits(t.tm_sec);
}

std::string Console::clock_date() {
  const std::tm t = utc_parts(device_.now());
  return two_digits(t.tm_mon + 1) + "-" + two_digits(t.tm_mday) + "-" + std::to_string(t.tm_year + 1900);
}

double Console::random_fraction() {
  // A 24-bit linear congruential generator with a fixed start: the same sequence every run.
  random_seed_ = (random_seed_ * 0xFD43FDU + 0xC39EC3U) & 0xFFFFFFU;
  // The seed stays below 2 to the power 24, so the result is at least 0 and always less than 1.
  return static_cast<double>(random_seed_) / static_cast<double>(1U << 24);
}

void Console::beep_tone(int frequency, double ticks) {
  if (frequency < 0 || frequency > silent_frequency || ticks < 0) raise_error(error::illegal_function_call);
  polling_.paced();
  // Tones follow one another: a new one waits for the previous to end, but the call does not wait
  // for its own. Keys pressed meanwhile do not cut the wait short.
  if (device_.monotonic_now() < tone_end_) wait_until(tone_end_, Until::deadline);
  const auto duration = std::chrono::milliseconds(std::lround(ticks * 1000.0 / ticks_per_second));
  // Frequencies below 37 and the silent one are passed on as 0 but keep their duration, so they
  // work as timed rests.
  const bool audible = frequency >= 37 && frequency < silent_frequency;
  device_.play_tone(audible ? frequency : 0, duration);
  tone_end_ = device_.monotonic_now() + duration;
}

void Console::on_function_key(int n, std::function<void()> handler) {
  if (scan_of_trap(n) == 0) raise_error(error::illegal_function_call);
  traps_[static_cast<std::size_t>(n)].handler = std::move(handler);
}

void Console::enable_function_key(int n) {
  if (scan_of_trap(n) == 0) raise_error(error::illegal_function_call);
  // A trap without a handler stays off, so on_function_key has to come before this call.
  traps_[static_cast<std::size_t>(n)].enabled = static_cast<bool>(traps_[static_cast<std::size_t>(n)].handler);
}

void Console::disable_function_key(int n) {
  if (scan_of_trap(n) == 0) raise_error(error::illegal_function_call);
  traps_[static_cast<std::size_t>(n)].enabled = false;
}

void Console::on_error(std::function<void()> handler) { error_handler_ = std::move(handler); }

void Console::raise_error(int number) { throw ConsoleError(number); }

// ---------------------------------------------------------------- programs

void Console::chain_to(const std::string& program_path) {
  device_.present();
  device_.chain_to(program_path, encode_handover(shared_));
  // Control gets here only when the device's chain_to returns, and that is reported to the program
  // as an error.
  raise_error(error::file_not_found);
}

void Console::set_keyboard_flags(std::uint8_t flags) {
  if (vm_.keyboard_flags == flags) return;
  vm_.keyboard_flags = flags;
  touch();
}

// ---------------------------------------------------------------- progress

void Console::mark_section_begun(int section) {
  if (section < 1 || section > section_count) raise_error(error::internal);
  shared_.section_in_progress = static_cast<std::uint8_t>(section);
  show_progress();
}

void Console::mark_section_done(int section) {
  if (section < 1 || section > section_count) raise_error(error::internal);
  shared_.sections_done = static_cast<std::uint8_t>(shared_.sections_done | 1U << (section - 1));
  show_progress();
}

// The host sees progress as it sees the screen: at the next present.
void Console::show_progress() {
  const Progress now{shared_.sections_done, shared_.section_in_progress};
  if (vm_.progress == now) return;
  vm_.progress = now;
  touch();
}

// ---------------------------------------------------------------- mouse

bool Console::mouse_reset() {
  mouse_hide();
  mouse_ = press_ = MouseState{};
  held_before_show_ = 0;
  return device_.has_mouse();
}

void Console::mouse_show() {
  if (vm_.mouse.shown) return;
  // A press counts only on the screen that shows the pointer: one made before is dropped,
  // and a button still held from before reads as released until it is let go.
  press_ = MouseState{};
  held_before_show_ = mouse_.buttons;
  vm_.mouse.shown = 1;
  vm_.mouse.x = static_cast<std::uint16_t>(mouse_.x);
  vm_.mouse.y = static_cast<std::uint16_t>(mouse_.y);
  touch();
}

void Console::mouse_hide() {
  if (!vm_.mouse.shown) return;
  vm_.mouse.shown = 0;
  touch();
}

void Console::mouse_move(int x, int y) {
  mouse_.x = std::clamp(x, 0, screen_width - 1);
  mouse_.y = std::clamp(y, 0, 199);
  vm_.mouse.x = static_cast<std::uint16_t>(mouse_.x);
  vm_.mouse.y = static_cast<std::uint16_t>(mouse_.y);
  if (vm_.mouse.shown) touch();
}

MouseState Console::mouse_state() {
  poll_events();
  // A click shorter than the time between two reads still counts once, where it was pressed.
  if (press_.buttons && !mouse_.buttons) {
    const MouseState press = press_;
    press_ = MouseState{};
    return press;
  }
  press_ = MouseState{};
  if (mouse_.buttons & held_before_show_) return MouseState{0, mouse_.x, mouse_.y};
  return mouse_;
}

TimePoint wall_clock_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return TimePoint{std::chrono::seconds(now.tv_sec) + std::chrono::microseconds(now.tv_nsec / 1000)};
}

}  // namespace console
