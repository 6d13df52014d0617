// The PC speaker through SDL audio: the program's tones played one after another
// as a band-limited square wave (polyBLEP), with short gain ramps at every start
// and stop so nothing clicks. Frequencies below 37 Hz, 32767 and 0 are silence.
#pragma once

#include <SDL.h>

#include <deque>
#include <mutex>

namespace host::sdl {

class Speaker {
 public:
  Speaker();  // without an audio device the speaker stays mute
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void play(int frequency_hz, int duration_ms);
  // Stops the audio device once everything queued has sounded, so a silent
  // speaker costs nothing; true while it still plays.
  bool pause_when_silent();

  // Fills `out` with the next samples; public for the audio callback and the tests.
  void generate(float* out, int count);
  static constexpr int sample_rate = 48000;

 private:
  struct Tone {
    double frequency;  // 0 = silence
    long samples_left;
  };
  static void callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  bool paused_ = true;  // touched by the window's thread only
  std::mutex mutex_;
  std::deque<Tone> tones_;
  double phase_ = 0;  // 0-1 through the current period
  double frequency_ = 0;
  float gain_ = 0;
};

}  // namespace host::sdl
