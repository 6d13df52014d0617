#include <gtest/gtest.h>
#include <unistd.h>

#include <tuple>
#include <vector>

#include "console/console.h"
#include "host/sdl/keys.h"
#include "host/sdl/letterbox.h"
#include "host/sdl/mouse.h"
#include "host/sdl/title.h"
#include "support/scripted_device.h"

namespace {

using console::InputEvent;
using Kind = InputEvent::Kind;

// The first three fields are the key as SDL reports it, the last three the event expected from it.
// For `Kind::key`, either `code` holds the character and `scan` is 0, or `code` is 0 and `scan`
// tells which special key it was.
struct KeyCase {
  SDL_Scancode scancode;
  SDL_Keycode sym;
  Uint16 mod;
  Kind kind;
  int code;
  int scan;
};

TEST(SdlKeys, KeyPressesToEvents) {
  const std::vector<KeyCase> cases = {
      {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, Kind::key, 'a', 0},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, Kind::key, 'A', 0},
      {SDL_SCANCODE_A, SDLK_a, KMOD_CAPS, Kind::key, 'a', 0},  // the real Caps Lock does not count
      {SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, Kind::key, 'a', 0},  // letters follow the layout
      // A layout of another script: the Latin letter of the key's place (Cyrillic short i, es, Greek phi).
      {SDL_SCANCODE_Q, 0x439, KMOD_NONE, Kind::key, 'q', 0},
      {SDL_SCANCODE_Q, 0x439, KMOD_LSHIFT, Kind::key, 'Q', 0},
      {SDL_SCANCODE_C, 0x441, KMOD_LCTRL, Kind::quit, 0, 0},
      {SDL_SCANCODE_F, 0x3C6, KMOD_RCTRL, Kind::key, 6, 0},
      {SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, Kind::quit, 0, 0},
      {SDL_SCANCODE_D, SDLK_d, KMOD_RCTRL, Kind::key, 4, 0},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, Kind::keypad, '7', 0},
      {SDL_SCANCODE_KP_7, SDLK_HOME, KMOD_NONE, Kind::keypad, '7', 0},  // by scancode, whatever Num Lock says
      {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, Kind::keypad, '0', 0},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, Kind::keypad, '.', 0},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, Kind::key, 13, 0},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, Kind::key, '+', 0},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NONE, Kind::key, '/', 0},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, Kind::key, 0, 59},
      {SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, Kind::key, 0, 68},
      {SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, Kind::key, 0, 133},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, Kind::key, 0, 134},
      {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, Kind::key, 0, 72},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, Kind::key, 0, 81},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, Kind::key, 0, 83},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, Kind::key, 0, 15},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, Kind::key, 9, 0},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, Kind::key, 27, 0},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, Kind::key, 8, 0},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, Kind::key, 13, 0},
  };
  for (const KeyCase& c : cases) {
    const auto event = host::sdl::translate_key(c.scancode, c.sym, c.mod);
    ASSERT_TRUE(event) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(event->kind, c.kind) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(event->code, c.code) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(event->scan, c.scan) << SDL_GetScancodeName(c.scancode);
  }
  // Digits, blanks and punctuation of the main keys come as text input.
  EXPECT_FALSE(host::sdl::translate_key(SDL_SCANCODE_1, SDLK_1, KMOD_NONE));
  EXPECT_FALSE(host::sdl::translate_key(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE));
  // Punctuation at a letter's place (Dvorak's apostrophe), and another script's letter off the letter keys
  // (Cyrillic yo), come as text.
  EXPECT_FALSE(host::sdl::translate_key(SDL_SCANCODE_Q, SDLK_QUOTE, KMOD_NONE));
  EXPECT_FALSE(host::sdl::translate_key(SDL_SCANCODE_GRAVE, 0x451, KMOD_NONE));
  EXPECT_EQ(host::sdl::translate_text('1')->code, '1');
  EXPECT_EQ(host::sdl::translate_text(' ')->code, ' ');
  EXPECT_EQ(host::sdl::translate_text('/')->code, '/');
  EXPECT_FALSE(host::sdl::translate_text('a'));
  EXPECT_FALSE(host::sdl::translate_text('\xc3'));
}

TEST(SdlLetterbox, FourToThreeCentredAndPointerMapping) {
  // The height sets the limit: 720 * 4 / 3 is 960 wide, and half of the 640 left over goes on each
  // side.
  const host::sdl::Box wide = host::sdl::letterbox(1600, 720);
  EXPECT_EQ(wide.w, 960);
  EXPECT_EQ(wide.h, 720);
  EXPECT_EQ(wide.x, 320);
  EXPECT_EQ(wide.y, 0);
  // Here the width sets the limit: 800 * 3 / 4 is 600 high, leaving 200 above and below.
  const host::sdl::Box tall = host::sdl::letterbox(800, 1000);
  EXPECT_EQ(tall.w, 800);
  EXPECT_EQ(tall.h, 600);
  EXPECT_EQ(tall.y, 200);

  const host::sdl::Box box = host::sdl::letterbox(960, 720);
  struct Case {
    int wx, wy, x, y;
  };
  // In this box a cell is 12 pixels wide and 28.8 high. Window x 959 falls in column 79, giving
  // 632, and y 29 is the first whole pixel of the second row, giving 8.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{959, 719, 632, 192}, Case{480, 360, 320, 96},
                        Case{-50, 900, 0, 192},  // outside the picture: clamped
                        Case{18, 29, 8, 8}}) {   // the second cell of the second row
    const host::sdl::PointerPosition at = host::sdl::pointer_at(box, c.wx, c.wy);
    EXPECT_EQ(at.x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(at.y, c.y) << c.wx << "," << c.wy;
  }
}

// Every window pixel over a text cell gives that cell's pointer units, so each cell answers over its whole
// area: the pixels of each column and row are counted by the units they give.
TEST(SdlLetterbox, EveryPixelOfACellGivesItsUnits) {
  for (const auto& [w, h, aspect] :
       {std::tuple{640, 480, host::Aspect::four_by_three}, std::tuple{1000, 700, host::Aspect::four_by_three},
        std::tuple{1280, 700, host::Aspect::square}}) {
    const host::sdl::Box box = host::sdl::letterbox(w, h, aspect);
    // One counter for each text column and row, all starting at zero.
    std::vector<int> columns(console::text_cols), rows(console::text_rows);
    // Only x varies while y stays in the middle of the box, so each pixel column is counted once;
    // the loop over y does the same for rows.
    for (int x = box.x; x < box.x + box.w; ++x) {
      const host::sdl::PointerPosition at = host::sdl::pointer_at(box, x, box.y + box.h / 2);
      // Units must be a multiple of 8, or the division below would hide a position inside a cell.
      ASSERT_EQ(at.x % 8, 0) << x;
      ++columns[static_cast<std::size_t>(at.x / 8)];
    }
    for (int y = box.y; y < box.y + box.h; ++y) {
      const host::sdl::PointerPosition at = host::sdl::pointer_at(box, box.x + box.w / 2, y);
      ASSERT_EQ(at.y % 8, 0) << y;
      ++rows[static_cast<std::size_t>(at.y / 8)];
    }
    // When the box does not divide evenly, the spare pixels must be spread one to a cell: 480 / 25
    // is 19 with 5 over, so five rows get 20 pixels and the others 19.
    const int across = box.w / console::text_cols, down = box.h / console::text_rows;
    for (int col = 0; col < console::text_cols; ++col) {
      EXPECT_TRUE(columns[col] == across || columns[col] == across + 1) << w << "x" << h << " column " << col;
    }
    for (int row = 0; row < console::text_rows; ++row) {
      EXPECT_TRUE(rows[row] == down || rows[row] == down + 1) << w << "x" << h << " row " << row;
    }
  }
}

TEST(SdlLetterbox, WholeMultiplesWhereTheyFitAndSquarePixels) {
  using host::Aspect;
  struct Case {
    int window_w, window_h;
    Aspect aspect;
    host::sdl::Box box;
  };
  // The picture is 640x350 with square pixels and is stretched to 640x480 for 4:3. Where no whole
  // multiple is used, the sides are rounded down: 1000 * 350 / 640 gives 546, and the 54 left over
  // puts the box at y 27.
  const Case cases[] = {
      {640, 480, Aspect::four_by_three, {0, 0, 640, 480}},
      {700, 500, Aspect::four_by_three, {30, 10, 640, 480}},      // a little room to spare: scale 1
      {1920, 1080, Aspect::four_by_three, {320, 60, 1280, 960}},  // 1440x1080 would fit; 2 x 640x480 is close
      {1366, 768, Aspect::four_by_three, {171, 0, 1024, 768}},    // the nearest multiple is far too small
      {320, 240, Aspect::four_by_three, {0, 0, 320, 240}},        // smaller than scale 1
      {1920, 1080, Aspect::square, {0, 15, 1920, 1050}},          // 3 x 640x350
      {1000, 600, Aspect::square, {0, 27, 1000, 546}},
  };
  for (const Case& c : cases) {
    const host::sdl::Box box = host::sdl::letterbox(c.window_w, c.window_h, c.aspect);
    // Compared as vectors so that a failure prints all four numbers of both boxes.
    EXPECT_EQ(std::vector<int>({box.x, box.y, box.w, box.h}), std::vector<int>({c.box.x, c.box.y, c.box.w, c.box.h}))
        << c.window_w << "x" << c.window_h << (c.aspect == Aspect::square ? " square" : " 4:3");
  }
}

// Buttons come from the events themselves: a press and release that arrive together are two events.
TEST(SdlMouse, EachButtonEventIsSentWithItsOwnButtons) {
  // The object remembers the last position and the buttons held, so the calls below depend on
  // their order.
  host::sdl::Mouse mouse;
  // Gives -1 for no event, which no set of buttons can equal; 0 is an event with no button held.
  auto buttons_of = [](const std::optional<InputEvent>& event) { return event ? event->buttons : -1; };
  EXPECT_EQ(buttons_of(mouse.moved({80, 32})), 0);   // the first position always goes
  EXPECT_EQ(buttons_of(mouse.moved({80, 32})), -1);  // the same cell again: nothing new
  // The position is the one already sent, but a button change must still give an event.
  const auto press = mouse.button(SDL_BUTTON_LEFT, true, {80, 32});
  const auto release = mouse.button(SDL_BUTTON_LEFT, false, {80, 32});
  ASSERT_TRUE(press && release);
  EXPECT_EQ(press->kind, Kind::mouse);
  EXPECT_EQ(std::vector<int>({press->buttons, press->x, press->y}), std::vector<int>({1, 80, 32}));
  EXPECT_EQ(release->buttons, 0);
  EXPECT_EQ(buttons_of(mouse.button(SDL_BUTTON_MIDDLE, true, {80, 32})), -1);  // unknown to the console
  // Left counts 1 and right 2. The left button was released above, so right alone gives 2,
  // pressing left as well gives 3, and releasing right leaves 1.
  EXPECT_EQ(buttons_of(mouse.button(SDL_BUTTON_RIGHT, true, {80, 32})), 2);
  EXPECT_EQ(buttons_of(mouse.button(SDL_BUTTON_LEFT, true, {88, 32})), 3);
  EXPECT_EQ(buttons_of(mouse.moved({96, 40})), 3);  // dragging keeps the buttons
  EXPECT_EQ(buttons_of(mouse.button(SDL_BUTTON_RIGHT, false, {96, 40})), 1);
}

TEST(SdlTitle, ProgramAndTheTutorialsLockKeys) {
  namespace flag = console::keyboard_flag;
  struct Case {
    const char* program;
    std::uint8_t flags;
    const char* title;
  };
  // Insert has no word in the title, and an empty program name drops out together with its
  // separator.
  for (const Case& c : {Case{"VESKTUT", 0, "VESK Tutorial - VESKTUT"},
                        Case{"VESKTUT", flag::caps_lock | flag::num_lock, "VESK Tutorial - VESKTUT - CAPS NUM"},
                        Case{"VESKSUP", flag::num_lock | flag::insert, "VESK Tutorial - VESKSUP - NUM"},
                        Case{"", flag::caps_lock, "VESK Tutorial - CAPS"}, Case{"", 0, "VESK Tutorial"}}) {
    EXPECT_EQ(host::sdl::window_title(c.program, c.flags), c.title);
  }
  // The name is looked up from this test's own process, so the expected text depends on the
  // program the test is built into.
  EXPECT_EQ(host::sdl::program_name(getpid()), "TEST_HOST");
  EXPECT_EQ(host::sdl::program_name(0), "");
}

// A letter key gives its letter from the key and Shift alone; the tutorial's own Caps Lock then decides
// the case, and the user's real Caps Lock never does.
TEST(SdlKeys, LettersFollowTheTutorialsCapsLockNotTheUsers) {
  struct Case {
    Uint16 modifiers;
    bool tutorial_caps;
    const char* read;
  };
  // With the tutorial's Caps Lock on, Shift+Q arrives as 'Q' and is read as "q"; adding
  // `KMOD_CAPS` to any row leaves its result the same.
  for (const Case& c :
       {Case{KMOD_NONE, false, "q"}, Case{KMOD_CAPS, false, "q"}, Case{KMOD_LSHIFT, false, "Q"},
        Case{KMOD_LSHIFT | KMOD_CAPS, false, "Q"}, Case{KMOD_NONE, true, "Q"}, Case{KMOD_CAPS, true, "Q"},
        Case{KMOD_RSHIFT, true, "q"}, Case{KMOD_RSHIFT | KMOD_CAPS, true, "q"}}) {
    const auto event = host::sdl::translate_key(SDL_SCANCODE_Q, SDLK_q, c.modifiers);
    ASSERT_TRUE(event && event->kind == Kind::key);
    // A new device and console for each case, so no key or flag carries over to the next.
    testing_support::ScriptedDevice device;
    device.keys(std::string(1, static_cast<char>(event->code)));
    console::Console con(device);
    // The flags must be set before the read, since the case is settled only when the console reads
    // the key.
    con.set_keyboard_flags(c.tutorial_caps ? console::keyboard_flag::caps_lock : 0);
    EXPECT_EQ(con.read_key(), c.read) << "modifiers " << c.modifiers << ", tutorial caps " << c.tutorial_caps;
  }
}

}  // namespace
