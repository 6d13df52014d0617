// What a program sends its host: the host reads any datagrams from the link and
// takes only whole messages, and the speaker plays any tone request (any
// frequency, any duration, negative ones too) as samples within full scale.
//
// Input: datagrams, each a length byte and that many bytes.
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/host_link.h"
#include "host/sdl/speaker.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "none-for-fuzzing", 1);  // no audio device: the speaker only computes samples
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) fail("socketpair");
  int sent = 0;
  for (std::size_t i = 0; i < size && sent < 64; ++sent) {
    const std::size_t length = std::min<std::size_t>(data[i], size - i - 1);
    send(ends[1], data + i + 1, length, MSG_DONTWAIT);
    i += 1 + length;
  }
  close(ends[1]);

  host::sdl::Speaker speaker;
  host::ProgramMessage message;
  int received = 0;
  for (host::Receive got; (got = host::receive_message(ends[0], message)) == host::Receive::message;) {
    if (++received > sent) fail("more messages than datagrams");
    if (message.kind == host::ProgramMessage::Kind::tone) speaker.play(message.frequency, message.duration_ms);
  }
  close(ends[0]);

  std::vector<float> samples(2048);
  speaker.generate(samples.data(), static_cast<int>(samples.size()));
  for (const float s : samples)
    if (!std::isfinite(s) || std::abs(s) > 1.0F) fail("a sample beyond full scale");
  return 0;
}
