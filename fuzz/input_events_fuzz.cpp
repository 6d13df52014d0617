// What a host sends a program over the link, as the program reads it: datagrams of any size and any bytes
// arrive one at a time on a real socket pair while a console runs key reads, line entry, pauses, mouse reads
// and function-key traps (some that read keys themselves). Nothing crashes, every key a read returns is one
// character or 0 with a scan code, a line is no longer than its limit, the mouse stays on the pointer grid,
// and once the host's end closes the program ends.
//
// Input: records of a length byte (its low four bits: 0-15 bytes) and that many bytes, one datagram each.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/errors.h"
#include "host/host_link.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

// The program's end of a link whose host sends the next event whenever the program looks for input, and
// closes its end when there are no more. Its monotonic clock runs a millisecond a look, so waits end at once.
class FedLink : public host::HostLinkDevice {
 public:
  FedLink(host::SharedVideo video, int program_socket, int host_socket, std::vector<std::string> datagrams)
      : HostLinkDevice(std::move(video), program_socket), host_(host_socket), datagrams_(std::move(datagrams)) {}
  ~FedLink() override {
    if (host_ >= 0) close(host_);
  }
  FedLink(const FedLink&) = delete;
  FedLink& operator=(const FedLink&) = delete;

  console::Instant monotonic_now() override { return clock_ += std::chrono::milliseconds(1); }
  bool wait_event(console::Instant deadline) override {
    feed();
    return HostLinkDevice::wait_event(deadline);
  }
  std::optional<console::InputEvent> take_event() override {
    feed();
    return HostLinkDevice::take_event();
  }

 private:
  void feed() {
    if (host_ < 0) return;
    if (next_ == datagrams_.size()) {
      close(host_);
      host_ = -1;
      return;
    }
    // Up to one of an event's size: the program throws the others away, and must not wait for real.
    for (bool whole = false; !whole && next_ < datagrams_.size();) {
      const std::string& datagram = datagrams_[next_++];
      send(host_, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
      whole = datagram.size() == sizeof(console::InputEvent);
    }
  }

  int host_;
  std::vector<std::string> datagrams_;
  std::size_t next_ = 0;
  console::Instant clock_{};
};

void check_key(const std::string& key, bool may_be_empty) {
  const bool character = key.size() == 1 && key[0] != '\0';
  const bool extended = key.size() == 2 && key[0] == '\0';
  if (!character && !extended && !(may_be_empty && key.empty())) fail("malformed key", std::to_string(key.size()));
}

void check_mouse(console::Console& con) {
  const console::MouseState state = con.mouse_state();
  if (state.x < 0 || state.x >= 640 || state.y < 0 || state.y >= 200) {
    fail("mouse off the grid", std::to_string(state.x) + "," + std::to_string(state.y));
  }
}

// Reads input every way the lessons do, over and over; only the host's end closing ends it.
void run_program(console::Console& con) {
  for (const int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, console::trap_f11, console::trap_f12}) {
    con.on_function_key(n, [&con, n] {
      if (n % 3 == 0) check_key(con.read_key(), true);  // a handler that reads keys of its own
    });
    con.enable_function_key(n);
  }
  con.mouse_reset();
  con.mouse_show();
  for (int round = 0;; ++round) {
    check_key(con.read_key(), true);
    check_mouse(con);
    if (round % 4 == 1) check_key(con.wait_key(), false);
    if (round % 4 == 2 && con.read_line(false, 6).size() > 6) fail("line longer than its limit", "6");
    if (round % 4 == 3) con.pause(0.5);
    if (round % 8 == 5) con.set_keyboard_flags(static_cast<std::uint8_t>(round * 0x23));  // Num Lock, Caps Lock in turn
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> datagrams;
  for (std::size_t i = 0; i < size && datagrams.size() < 512;) {
    const std::size_t length = std::min<std::size_t>(data[i] & 15, size - i - 1);
    datagrams.emplace_back(reinterpret_cast<const char*>(data + i + 1), length);
    i += 1 + length;
  }
  // One memory file for all runs, mapped afresh each time (a new one a run costs more than the run itself).
  static const int memory = [] {
    const std::optional<host::SharedVideo> video = host::SharedVideo::create();
    return video ? dup(video->fd()) : -1;
  }();
  std::optional<host::SharedVideo> video = host::SharedVideo::attach(dup(memory));
  int sockets[2];
  if (!video || socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets) != 0) fail("no link", "");
  new (&video->video()) console::VideoMemory{};
  FedLink device(std::move(*video), sockets[1], sockets[0], std::move(datagrams));
  console::Console con(device, console::SharedValues{});
  try {
    run_program(con);
  } catch (const console::ProgramEnd&) {
  }
  close(sockets[1]);
  return 0;
}
