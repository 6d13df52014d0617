#include "host/sdl/speaker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/sdl/quiet_alsa.h"

namespace host::sdl {

namespace {

constexpr float volume = 0.15F;
constexpr float ramp_step = 1.0F / (0.003F * Speaker::sample_rate);  // 3 ms from silence to full
constexpr long most_queued = Speaker::sample_rate * 5;               // a runaway queue is cut at 5 s

// The polyBLEP correction that rounds off a step at phase 0 of a wave advancing `dt` per sample.
double blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

Speaker::Speaker(std::chrono::milliseconds linger) : linger_(linger) {}

Speaker::~Speaker() {
  close_device();
  if (own_runtime_folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(own_runtime_folder_, ignored);
  unsetenv("PULSE_RUNTIME_PATH");
}

void Speaker::play(int frequency_hz, int duration_ms) {
  const bool audible = frequency_hz >= 37 && frequency_hz != 32767 && frequency_hz < sample_rate / 2;
  {
    const std::lock_guard lock(mutex_);
    long queued = 0;
    for (const Tone& tone : tones_) queued += tone.samples_left;
    if (queued > most_queued) return;
    tones_.push_back(
        Tone{audible ? static_cast<double>(frequency_hz) : 0.0, static_cast<long>(duration_ms) * sample_rate / 1000});
  }
  const Clock::time_point now = Clock::now();
  sounding_until_ = std::max(sounding_until_, now) + std::chrono::milliseconds(duration_ms);
  if (device_ == 0 && !unavailable_) open_device();
}

std::optional<Speaker::Clock::time_point> Speaker::next_check() const {
  if (device_ == 0) return std::nullopt;
  return sounding_until_ + linger_;
}

void Speaker::close_if_silent(Clock::time_point now) {
  if (device_ == 0 || now < sounding_until_ + linger_) return;
  {
    const std::lock_guard lock(mutex_);
    if (!tones_.empty() || gain_ > 0) {
      sounding_until_ = now;  // the device lags behind our estimate: look again after another linger
      return;
    }
  }
  close_device();
}

namespace {

// Without a session's runtime folder there is no sound server to reach, and the sound-server
// drivers would only make folders of their own (in the home and the temporary folder) while
// looking for one: the sound card is then asked directly, unless the user chose a driver, and
// by its own name, since the system's ALSA may send its default device to the sound server
// (Debian's does once PulseAudio is installed). ALSA still asks the sound server's library
// whether a server runs when it reads its configuration: that library is given a folder of the
// speaker's own, removed with it, where it finds no server and leaves what it makes. The
// folder's name; empty when the user's session or settings decide.
std::string choose_audio_driver() {
  if (std::getenv("SDL_AUDIODRIVER") != nullptr || std::getenv("XDG_RUNTIME_DIR") != nullptr ||
      std::getenv("PULSE_SERVER") != nullptr)
    return {};
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
  setenv("AUDIODEV", "sysdefault", 0);  // SDL's ALSA driver opens this device by name
  if (std::getenv("PULSE_RUNTIME_PATH") != nullptr) return {};
  std::error_code failed;
  std::string folder = (std::filesystem::temp_directory_path(failed) / "vesk-sound-XXXXXX").string();
  if (failed || mkdtemp(folder.data()) == nullptr) return {};
  setenv("PULSE_RUNTIME_PATH", folder.c_str(), 1);
  return folder;
}

}  // namespace

void Speaker::open_device() {
  silence_alsa_errors();
  // libpipewire prints its own warnings and errors to stderr (no client.conf where only the library is
  // installed), unless the user asks for them; SDL says itself whether audio opened.
  setenv("PIPEWIRE_DEBUG", "0", 0);
  if (own_runtime_folder_.empty()) own_runtime_folder_ = choose_audio_driver();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return;
  }
  SDL_AudioSpec want{};
  want.freq = sample_rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  // 85 ms a buffer: a tone starts up to that late, and the audio thread wakes about 50 times a second
  // while the device is open with a sound server (its requests come a quarter buffer at a time), where
  // 21 ms buffers woke it over 250 times.
  want.samples = 4096;
  want.callback = &Speaker::callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unavailable_ = true;
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

// Closing the device and the audio subsystem ends SDL's audio threads, device polling included.
void Speaker::close_device() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
  const std::lock_guard lock(mutex_);
  tones_.clear();
  gain_ = 0;
  phase_ = 0;
}

void Speaker::generate(float* out, int count) {
  const std::lock_guard lock(mutex_);
  for (int i = 0; i < count; ++i) {
    while (!tones_.empty() && tones_.front().samples_left <= 0) tones_.pop_front();
    float target = 0;
    if (!tones_.empty()) {
      --tones_.front().samples_left;
      if (tones_.front().frequency > 0) {
        frequency_ = tones_.front().frequency;
        target = 1;
      }
    }
    gain_ += std::clamp(target - gain_, -ramp_step, ramp_step);
    if (gain_ <= 0 || frequency_ <= 0) {
      out[i] = 0;
      continue;
    }
    const double dt = frequency_ / sample_rate;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += blep(phase_, dt);
    value -= blep(std::fmod(phase_ + 0.5, 1.0), dt);
    out[i] = static_cast<float>(value) * volume * gain_;
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
  }
}

void Speaker::callback(void* self, Uint8* stream, int bytes) {
  static_cast<Speaker*>(self)->generate(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace host::sdl
