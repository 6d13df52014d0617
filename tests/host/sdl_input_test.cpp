#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "host/sdl/keys.h"
#include "host/sdl/letterbox.h"
#include "host/sdl/speaker.h"

namespace {

using console::InputEvent;
using Kind = InputEvent::Kind;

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
  EXPECT_EQ(host::sdl::translate_text('1')->code, '1');
  EXPECT_EQ(host::sdl::translate_text(' ')->code, ' ');
  EXPECT_EQ(host::sdl::translate_text('/')->code, '/');
  EXPECT_FALSE(host::sdl::translate_text('a'));
  EXPECT_FALSE(host::sdl::translate_text('\xc3'));
}

TEST(SdlLetterbox, FourToThreeCentredAndPointerMapping) {
  const host::sdl::Box wide = host::sdl::letterbox(1600, 720);
  EXPECT_EQ(wide.w, 960);
  EXPECT_EQ(wide.h, 720);
  EXPECT_EQ(wide.x, 320);
  EXPECT_EQ(wide.y, 0);
  const host::sdl::Box tall = host::sdl::letterbox(800, 1000);
  EXPECT_EQ(tall.w, 800);
  EXPECT_EQ(tall.h, 600);
  EXPECT_EQ(tall.y, 200);

  const host::sdl::Box box = host::sdl::letterbox(960, 720);
  struct Case {
    int wx, wy, x, y;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{959, 719, 639, 199}, Case{480, 360, 320, 100},
                        Case{-50, 900, 0, 199},  // outside the picture: clamped
                        Case{18, 29, 12, 8}}) {  // row 2 of the text begins at pointer y 8
    const host::sdl::PointerPosition at = host::sdl::pointer_at(box, c.wx, c.wy);
    EXPECT_EQ(at.x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(at.y, c.y) << c.wx << "," << c.wy;
  }
}

TEST(SdlLetterbox, WholeMultiplesWhereTheyFitAndSquarePixels) {
  using host::Aspect;
  struct Case {
    int window_w, window_h;
    Aspect aspect;
    host::sdl::Box box;
  };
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
    EXPECT_EQ(std::vector<int>({box.x, box.y, box.w, box.h}), std::vector<int>({c.box.x, c.box.y, c.box.w, c.box.h}))
        << c.window_w << "x" << c.window_h << (c.aspect == Aspect::square ? " square" : " 4:3");
  }
}

TEST(SdlSpeaker, SquareWaveWithRampsAndSilences) {
  setenv("SDL_AUDIODRIVER", "none-for-tests", 1);  // no device: the samples stay ours to read
  host::sdl::Speaker speaker;
  std::vector<float> samples(4800);  // 100 ms
  speaker.play(1000, 50);
  speaker.play(32767, 20);
  speaker.play(20, 20);
  speaker.generate(samples.data(), static_cast<int>(samples.size()));
  const int tone_end = host::sdl::Speaker::sample_rate / 20;
  float loudest = 0;
  int sign_changes = 0;
  for (int i = 1; i < tone_end; ++i) {
    loudest = std::max(loudest, std::abs(samples[i]));
    if ((samples[i] > 0) != (samples[i - 1] > 0)) ++sign_changes;
  }
  EXPECT_LT(std::abs(samples[0]), 0.02F);  // it starts with a ramp, not a step
  EXPECT_GT(loudest, 0.1F);
  EXPECT_LE(loudest, 0.25F);          // moderate volume
  EXPECT_NEAR(sign_changes, 100, 4);  // 1000 Hz for 50 ms
  for (std::size_t i = tone_end + 480; i < samples.size(); ++i) {
    ASSERT_EQ(samples[i], 0.0F) << "sample " << i << ": 32767 and frequencies below 37 Hz are silent";
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
