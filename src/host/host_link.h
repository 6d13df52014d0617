// The link between a program and its display host.
//
// One VideoMemory lives in a shared memory file (memfd) that both processes map;
// a SOCK_SEQPACKET socket pair carries the messages: input events from the host
// to the program, "frame" (the video memory changed) and tones from the program
// to the host. The program's ends are inherited across execv, so chain_to keeps
// the link: VESK_LINK="<memfd>,<socket>" in the environment tells a program that
// it runs under a host. The host sees end of file on its socket when the last
// program process is gone.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "console/device.h"
#include "host/terminal/terminal_restore.h"

namespace host {

inline constexpr const char* link_variable = "VESK_LINK";
inline constexpr const char* handover_variable = "VESK_HANDOVER";

// program -> host
struct ProgramMessage {
  // chaining: the program is about to run another program file in its process.
  enum class Kind : std::uint32_t { frame = 1, tone = 2, chaining = 3 };
  Kind kind = Kind::frame;
  std::int32_t frequency = 0;    // tone
  std::int32_t duration_ms = 0;  // tone
};

// What the shared memory file holds: the video memory, and what a terminal host
// leaves for the program to restore the terminal should the host be killed.
struct LinkMemory {
  console::VideoMemory video;
  terminal::TerminalRestore terminal;
};

// The shared video memory, mapped into this process.
class SharedVideo {
 public:
  // Creates the memory file and constructs a fresh VideoMemory in it.
  static std::optional<SharedVideo> create();
  // Maps an inherited memory file; nullopt unless it holds a VideoMemory.
  static std::optional<SharedVideo> attach(int memfd);
  SharedVideo(SharedVideo&& other) noexcept;
  SharedVideo& operator=(SharedVideo&&) = delete;
  SharedVideo(const SharedVideo&) = delete;
  ~SharedVideo();

  console::VideoMemory& video() const { return memory_->video; }
  terminal::TerminalRestore& terminal_restore() const { return memory_->terminal; }
  int fd() const { return fd_; }

 private:
  SharedVideo(int fd, LinkMemory* memory) : fd_(fd), memory_(memory) {}
  int fd_;
  LinkMemory* memory_;
};

// Both ends of a new link, as the starting process holds them before it forks.
struct NewLink {
  SharedVideo video;
  int host_socket;
  int program_socket;
  std::string variable_value() const;  // "<memfd>,<program socket>"
};
std::optional<NewLink> create_link();

// ---- the host's end ----
// Sends without blocking; an event the program has no room for is dropped, like a full keyboard buffer.
void send_event(int host_socket, const console::InputEvent& event);
enum class Receive { message, nothing, closed };
// Reads one message if one waits (never blocks).
Receive receive_message(int host_socket, ProgramMessage& message);

// ---- the program's own file, where its sibling lies ----
// What the lookup reads: the kernel's link /proc/self/exe (nullopt where /proc cannot be
// read), the name the program was started by (the auxiliary vector's AT_EXECFN), and the
// folder it was started in, which a relative name is resolved against.
struct ExecutableClues {
  std::optional<std::string> proc_self_exe;
  std::optional<std::string> started_as;
  std::string start_folder;
};
// The absolute path of the running program's file: /proc/self/exe, else the name it was
// started by, as long as that names a regular executable file; nullopt when neither does
// (the sibling is then not looked for anywhere, never in the current folder).
std::optional<std::string> find_own_executable(const ExecutableClues& clues);
// The folder of this process's own file as found at start-up, ending in '/'; empty when it was not found.
std::string own_folder();

// ---- the program's end: the console's Device under a display host ----
class HostLinkDevice : public console::Device {
 public:
  // From VESK_LINK's value; nullopt when it does not name a live link.
  static std::optional<HostLinkDevice> open(const std::string& variable_value);
  HostLinkDevice(SharedVideo video, int socket) : video_(std::move(video)), socket_(socket) {}

  console::VideoMemory& video() override { return video_.video(); }
  bool has_graphics() const override { return true; }
  // Both display hosts have a pointer (the window's mouse, the terminal's SGR mouse reports).
  bool has_mouse() const override { return true; }
  console::TimePoint now() override { return console::wall_clock_now(); }
  console::Instant monotonic_now() override;
  bool wait_event(console::Instant deadline) override;
  std::optional<console::InputEvent> take_event() override;
  void present() override;
  void play_tone(int frequency_hz, std::chrono::milliseconds duration) override;
  // The folder of the program's own file as found at start-up; empty when it could not be found.
  std::string program_directory() const override;
  void chain_to(const std::string& program_path, const std::string& handover) override;

 private:
  void read_waiting();            // moves every event the socket holds into `events_`
  [[noreturn]] void host_gone();  // puts the terminal back if the host left it changed, and ends
  SharedVideo video_;
  int socket_;
  std::deque<console::InputEvent> events_;
  bool may_have_input_ = true;  // false after a read found the socket empty, until poll() says otherwise
  std::optional<std::uint32_t> presented_;
};

}  // namespace host
