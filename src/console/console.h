// The PC the programs see: text and graphics screen, palette, text window,
// cursor, keyboard with function-key traps, speaker, clock, random numbers,
// mouse and the replacement of one program by the other.
//
// Positions are 1-based (row 1-25, column 1-80) as the screens are described;
// graphics coordinates are x 0-639, y 0-349. Texts are UTF-8 and are converted
// to CP437 on output. Every wait goes through the device, so nothing spins, and
// every wait runs the armed function-key traps.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/device.h"
#include "console/errors.h"
#include "console/keys.h"
#include "console/shared_values.h"
#include "console/video_memory.h"

namespace console {

enum class LineKind { line, box, filled_box };

struct MouseState {
  int buttons = 0;  // bit 0 left, bit 1 right
  int x = 0;        // pointer units, 8 per text cell
  int y = 0;
};

inline constexpr int trap_f11 = 30;
inline constexpr int trap_f12 = 31;
inline constexpr int silent_frequency = 32767;
inline constexpr double ticks_per_second = 18.2;

namespace keyboard_flag {
inline constexpr std::uint8_t insert = 0x80;
inline constexpr std::uint8_t caps_lock = 0x40;
inline constexpr std::uint8_t num_lock = 0x20;
}  // namespace keyboard_flag

// A number as the console prints one: a blank (or the minus sign), the digits, a blank.
std::string number_text(long value);

class Console {
 public:
  explicit Console(Device& device, SharedValues shared = {});
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Runs `entry` as the program's top level: function-key handlers that leave
  // (LeaveTo) continue there, console errors go to the error trap, ProgramEnd
  // gives the exit status. Returns the exit status.
  int run(const std::function<void()>& entry);
  [[noreturn]] void end_program(int status = 0);

  SharedValues& shared() { return shared_; }
  Device& device() { return device_; }
  VideoMemory& video() { return vm_; }

  // ---- screen ----
  void set_screen_mode(int mode);  // 0 text, 9 graphics 640x350; clears the screen
  ScreenMode screen_mode() const { return vm_.mode; }
  void locate(int row, int col);
  void locate(int row, int col, bool cursor_visible);
  void locate(int row, int col, bool cursor_visible, int start_line, int end_line);
  void show_cursor(bool visible);  // cursor flag only, position unchanged
  void set_cursor_shape(int start_line, int end_line);
  int cursor_row() const { return row_; }
  int cursor_column() const { return col_; }
  void print_text(std::string_view utf8);
  void print_line(std::string_view utf8 = {});
  void print_cp437(std::string_view bytes);  // raw CP437 codes, as print_text
  void tab_to(int col);
  void print_spaces(int n);
  void set_text_window(int top, int bottom);
  void reset_text_window();
  int window_top() const { return top_; }
  int window_bottom() const { return bottom_; }
  void clear_screen();
  void set_colour(int fg);
  void set_colour(int fg, int bg);
  int foreground() const { return fg_; }  // as set, blink included (fg + 16)
  int background() const { return bg_; }
  void set_palette(int attribute, int ega_colour);

  // ---- graphics (mode 9) ----
  void draw_line(int x1, int y1, int x2, int y2, int colour = -1, LineKind kind = LineKind::line);
  void draw_circle(int x, int y, int radius, int colour = -1);
  void paint(int x, int y, int colour, int border);
  // `tile`: rows of four bytes, one per colour plane (blue, green, red, intensity),
  // bit 7 the leftmost pixel of eight.
  void paint_tiled(int x, int y, const std::vector<std::uint8_t>& tile, int border);
  void set_pixel(int x, int y, int colour);
  int pixel(int x, int y) const;
  // Clips drawing (and clear_screen) to the rectangle; fill and border -1 = none.
  void set_viewport(int x1, int y1, int x2, int y2, int fill = -1, int border = -1);
  void reset_viewport();

  // ---- time, keys and waits ----
  void pause(double seconds);  // until the time passes or a key waits; the key stays unread
  void delay_ms(int ms);       // a fixed wait for pacing an animation; keys stay unread
  // "" when no key. Waits a frame before saying so, or, in a loop that shows nothing new
  // but the clock line, until the next whole second of the clock (or input comes).
  std::string read_key();
  std::string wait_key();  // blocks for one key, no echo
  // Echoes typing until Enter. The text stays on the row it starts on: typing stops at
  // column 80, or after `max_length` characters when that is above 0.
  std::string read_line(bool stay_on_line, int max_length = 0);
  void discard_keys();                       // throws away every key already waiting
  std::string clock_time();                  // HH:MM:SS
  std::string clock_date();                  // MM-DD-YYYY
  TimePoint now() { return device_.now(); }  // the wall clock, for what is shown
  // For a loop that keeps its own pace; read_key then keeps the pace of a frame.
  Instant monotonic_now();
  double random_fraction();

  // ---- speaker ----
  void beep_tone(int frequency, double ticks);

  // ---- function-key traps: n 1-10 = F1-F10, 30 = F11, 31 = F12 ----
  void on_function_key(int n, std::function<void()> handler);
  void enable_function_key(int n);
  void disable_function_key(int n);

  // ---- error trap ----
  void on_error(std::function<void()> handler);
  int error_number() const { return error_number_; }
  [[noreturn]] void raise_error(int number);

  // ---- programs ----
  // Hands the shared values to the program at `program_path` and starts it in
  // place of this one. A program that cannot be started raises error 53.
  [[noreturn]] void chain_to(const std::string& program_path);
  void set_keyboard_flags(std::uint8_t flags);
  std::uint8_t keyboard_flags() const { return vm_.keyboard_flags; }

  // ---- progress (sections 1-4), kept in the shared values and shown to the host ----
  void mark_section_begun(int section);
  void mark_section_done(int section);

  // ---- mouse ----
  bool mouse_reset();  // true when a mouse is present; hides the pointer
  void mouse_show();   // presses made before it never count
  void mouse_hide();
  void mouse_move(int x, int y);
  // Buttons and position now; a press released before this read is reported once.
  MouseState mouse_state();

 private:
  struct Trap {
    std::function<void()> handler;
    bool enabled = false;
    bool running = false;
    int held = 0;  // presses that arrived while the handler ran
  };

  void put_code(std::uint8_t code);
  void line_end();
  void scroll_window();
  void write_cell(int row, int col, const Cell& cell);
  bool draw_glyph(int row, int col, std::uint8_t code, int fg);  // true when a pixel changed
  void fill_rect(int x1, int y1, int x2, int y2, int colour);
  bool in_clip(int x, int y) const;
  void touch();
  void show_progress();
  int resolve_colour(int colour) const;

  // What read_key knows of the loop that calls it, for how long its next wait may be.
  struct Polling {
    int quiet_passes = 0;         // empty read_keys in a row with nothing new shown and nothing paced
    bool woke_on_second = false;  // the last one's wait ran out at a whole second of the clock
    std::uint32_t changes = 0;    // the video memory's change counter when it came back
    void paced() { quiet_passes = 0, woke_on_second = false; }
  };

  void poll_events();
  void accept_event(const InputEvent& event);
  void deliver_key(std::string key);
  void fire_trap(int n);
  Trap* trap_for(const std::string& key);
  enum class Until { deadline, key, input };  // input: a key, the mouse or a trap
  // Waits until `deadline`, running traps; stops early as `until` says.
  void wait_until(Instant deadline, Until until);
  struct ReadKeyWait {
    Instant deadline;
    bool to_second;  // until the clock's next whole second, not just a frame
  };
  ReadKeyWait read_key_wait();
  std::string take_key();

  Device& device_;
  VideoMemory& vm_;
  SharedValues shared_;
  int row_ = 1, col_ = 1;
  int top_ = 1, bottom_ = 24;
  int fg_ = 7, bg_ = 0;
  bool viewport_ = false;
  int vx1_ = 0, vy1_ = 0, vx2_ = screen_width - 1, vy2_ = screen_height - 1;
  std::deque<std::string> keys_;
  std::array<Trap, 32> traps_{};
  std::function<void()> error_handler_;
  int error_number_ = 0;
  Instant tone_end_{};
  Polling polling_;
  std::uint64_t events_accepted_ = 0;
  std::uint32_t random_seed_ = 0x50000;
  std::uint32_t presented_ = ~0U;
  MouseState mouse_;
  MouseState press_;          // the last press, until mouse_state() has reported it
  int held_before_show_ = 0;  // buttons held since before the pointer was shown
};

// While it lives the program waits for a key of the numeric keypad, which a display host can see (and tell the
// trainee when the keypad sends cursor keys instead).
class KeypadWait {
 public:
  explicit KeypadWait(Console& con) : vm_(con.video()) { vm_.keypad_wait = 1; }
  ~KeypadWait() { vm_.keypad_wait = 0; }
  KeypadWait(const KeypadWait&) = delete;
  KeypadWait& operator=(const KeypadWait&) = delete;

 private:
  VideoMemory& vm_;
};

}  // namespace console
