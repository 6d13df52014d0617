#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/sdl/speaker.h"

namespace {

using host::sdl::Speaker;

// An audio driver for the length of one test.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlSpeaker, SquareWaveWithRampsAndSilences) {
  const AudioDriver none("none-for-tests");  // no device: the samples stay ours to read
  Speaker speaker;
  std::vector<float> samples(4800);  // 100 ms
  speaker.play(1000, 50);
  speaker.play(32767, 20);
  speaker.play(20, 20);
  EXPECT_TRUE(speaker.unavailable());
  speaker.generate(samples.data(), static_cast<int>(samples.size()));
  const int tone_end = Speaker::sample_rate / 20;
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
}

// SDL's audio (its threads and device polling) starts with the first tone and ends after the silence
// that follows it, and starts again with the next tone.
TEST(SdlSpeaker, AudioOpensAtTheFirstToneAndClosesAfterSilence) {
  const AudioDriver dummy("dummy");
  Speaker speaker(std::chrono::milliseconds(50));
  EXPECT_FALSE(speaker.next_check());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
  for (int round = 0; round < 2; ++round) {
    const auto before = Speaker::Clock::now();
    speaker.play(440, 30);
    ASSERT_TRUE(speaker.open()) << SDL_GetError();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0U);
    const auto check = speaker.next_check();
    ASSERT_TRUE(check);
    EXPECT_GE(*check - before, std::chrono::milliseconds(80));  // the tone, then the linger
    // A check before then keeps it open, however long opening the device took.
    speaker.close_if_silent(*check - std::chrono::milliseconds(1));
    EXPECT_TRUE(speaker.open()) << "closed while the tone still sounds";
    const auto give_up = Speaker::Clock::now() + std::chrono::seconds(3);
    while (speaker.open() && Speaker::Clock::now() < give_up) {
      std::this_thread::sleep_until(*speaker.next_check());
      speaker.close_if_silent(Speaker::Clock::now());
    }
    EXPECT_FALSE(speaker.open()) << "still open after the silence";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
    EXPECT_FALSE(speaker.next_check());
  }
  EXPECT_FALSE(speaker.unavailable());
}

}  // namespace
