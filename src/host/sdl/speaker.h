// The PC speaker through SDL audio: the program's tones played one after another
// as a band-limited square wave (polyBLEP), with short gain ramps at every start
// and stop so nothing clicks. Frequencies below 37 Hz, 32767 and 0 are silence.
//
// The audio device (and with it SDL's audio threads and its device polling) is
// opened at the first tone and closed again after a few seconds of silence, so a
// silent tutorial costs nothing. When no device can be opened the speaker stays
// mute for the rest of the run.
#pragma once

#include <SDL.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace host::sdl {

class Speaker {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds default_linger{4000};

  explicit Speaker(std::chrono::milliseconds linger = default_linger);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Queues a tone and opens the audio device when it is closed.
  void play(int frequency_hz, int duration_ms);
  // No audio device could be opened.
  bool unavailable() const { return unavailable_; }
  bool open() const { return device_ != 0; }

  // When close_if_silent() should next look; nullopt while the device is closed.
  std::optional<Clock::time_point> next_check() const;
  // Closes the device once it has been silent for the linger time.
  void close_if_silent(Clock::time_point now);

  // Fills `out` with the next samples; public for the audio callback and the tests.
  void generate(float* out, int count);
  static constexpr int sample_rate = 48000;

 private:
  struct Tone {
    double frequency;  // 0 = silence
    long samples_left;
  };
  static void callback(void* self, Uint8* stream, int bytes);
  void open_device();
  void close_device();

  const std::chrono::milliseconds linger_;
  SDL_AudioDeviceID device_ = 0;  // touched by the window's thread only, as are the next two
  bool unavailable_ = false;
  std::string own_runtime_folder_;      // the sound server library's, where the session has none
  Clock::time_point sounding_until_{};  // when the tones queued so far will have been played
  std::mutex mutex_;
  std::deque<Tone> tones_;
  double phase_ = 0;  // 0-1 through the current period
  double frequency_ = 0;
  float gain_ = 0;
};

}  // namespace host::sdl
