#include "host/host_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <new>

#include "console/errors.h"

namespace host {

namespace {

// Both the size given to a new memory file and the size attach insists on, so programs that chain
// to one another must agree on the layout of LinkMemory.
constexpr std::size_t video_bytes = sizeof(LinkMemory);

LinkMemory* map_video(int fd) {
  void* address = mmap(nullptr, video_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return address == MAP_FAILED ? nullptr : static_cast<LinkMemory*>(address);
}

// Accepts only a whole, non-negative number: "7" passes, while "", "7x" and "-1" give nullopt.
std::optional<int> parse_fd(std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) return std::nullopt;
  // Fails for a number that is not an open descriptor, as when the variable outlived its link.
  if (fcntl(value, F_GETFD) < 0) return std::nullopt;
  return value;
}

// The receivers count on one recv giving one whole struct; a stream socket could split or join
// messages.
bool is_seqpacket_socket(int fd) {
  int type = 0;
  socklen_t length = sizeof type;
  return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_SEQPACKET;
}

// With MSG_NOSIGNAL a vanished host causes an error here instead of a SIGPIPE that would kill the
// program. Errors other than EINTR are dropped; the loss of the host is noticed when reading.
void send_message(int socket, const ProgramMessage& message, int flags) {
  while (send(socket, &message, sizeof message, MSG_NOSIGNAL | flags) < 0 && errno == EINTR) {
  }
}

std::optional<std::string> read_proc_self_exe() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::nullopt;
  // readlink writes no terminating zero, so the length has to come from its result.
  return std::string(path, static_cast<std::size_t>(n));
}

ExecutableClues clues_of_this_process() {
  ExecutableClues clues{read_proc_self_exe(), std::nullopt, {}};
  if (const auto name = getauxval(AT_EXECFN); name != 0) clues.started_as = reinterpret_cast<const char*>(name);
  char folder[PATH_MAX];
  if (getcwd(folder, sizeof folder) != nullptr) clues.start_folder = folder;
  return clues;
}

bool is_executable_file(const std::string& path) {
  struct stat info {};
  // The regular-file test is needed because on a folder X_OK only means that it may be searched.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Read before main() runs, so nothing can have changed the working folder yet.
const std::optional<std::string> own_executable = find_own_executable(clues_of_this_process());

}  // namespace

std::optional<std::string> find_own_executable(const ExecutableClues& clues) {
  if (clues.proc_self_exe && clues.proc_self_exe->starts_with('/')) return clues.proc_self_exe;
  if (!clues.started_as || clues.started_as->empty()) return std::nullopt;
  std::string name = *clues.started_as;
  if (!name.starts_with('/')) {
    if (!clues.start_folder.starts_with('/')) return std::nullopt;
    // For example "/opt/vesk" and "./vesktut" give "/opt/vesk/./vesktut", which realpath then
    // tidies.
    name = clues.start_folder + "/" + name;
  }
  char resolved[PATH_MAX];
  // realpath also follows symbolic links, so the folder derived later is that of the real file and
  // not of a link to it.
  if (realpath(name.c_str(), resolved) == nullptr || !is_executable_file(resolved)) return std::nullopt;
  return std::string(resolved);
}

// ---- shared video memory ----

std::optional<SharedVideo> SharedVideo::create() {
  const int fd = memfd_create("vesk-video", 0);  // inherited across execv on purpose
  if (fd < 0) return std::nullopt;
  // A new memory file is empty, and touching a mapping beyond the end of its file raises SIGBUS.
  if (ftruncate(fd, video_bytes) != 0) {
    close(fd);
    return std::nullopt;
  }
  LinkMemory* memory = map_video(fd);
  if (memory == nullptr) {
    close(fd);
    return std::nullopt;
  }
  // Writes the defaults, among them the magic number that attach looks for.
  new (memory) LinkMemory{};
  return SharedVideo(fd, memory);
}

// Constructs nothing, so the screen the previous program left is kept. The descriptor is taken
// over only on success; on nullopt it stays open and belongs to the caller.
std::optional<SharedVideo> SharedVideo::attach(int memfd) {
  struct stat info {};
  if (fstat(memfd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) != video_bytes) {
    return std::nullopt;
  }
  LinkMemory* memory = map_video(memfd);
  if (memory == nullptr) return std::nullopt;
  if (memory->video.magic != console::video_memory_magic) {
    munmap(memory, video_bytes);
    return std::nullopt;
  }
  return SharedVideo(memfd, memory);
}

// The source is emptied so that its destructor neither unmaps the memory nor closes the descriptor
// now held here.
SharedVideo::SharedVideo(SharedVideo&& other) noexcept : fd_(other.fd_), memory_(other.memory_) {
  other.fd_ = -1;
  other.memory_ = nullptr;
}

SharedVideo::~SharedVideo() {
  if (memory_ != nullptr) munmap(memory_, video_bytes);
  if (fd_ >= 0) close(fd_);
}

// HostLinkDevice::open parses this form: memory file 3 and socket 5 give "3,5".
std::string NewLink::variable_value() const {
  return std::to_string(video.fd()) + "," + std::to_string(program_socket);
}

std::optional<NewLink> create_link() {
  std::optional<SharedVideo> video = SharedVideo::create();
  if (!video) return std::nullopt;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) return std::nullopt;
  // If a program run by execv kept this end open, its own socket would never report end of file
  // when the host dies.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // the host's end never reaches a program
  return NewLink{std::move(*video), fds[0], fds[1]};
}

// ---- the host's end ----

void send_event(int host_socket, const console::InputEvent& event) {
  while (send(host_socket, &event, sizeof event, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == EINTR) {
  }
}

Receive receive_message(int host_socket, ProgramMessage& message) {
  for (;;) {
    const ssize_t n = recv(host_socket, &message, sizeof message, MSG_DONTWAIT);
    if (n == static_cast<ssize_t>(sizeof message)) return Receive::message;
    // Neither side sends empty messages, so zero bytes mean that the other end is closed.
    if (n == 0) return Receive::closed;
    if (n > 0) continue;  // not a message of ours
    if (errno == EINTR) continue;
    // An unexpected error counts as closed, so a broken socket is not mistaken for an idle one.
    return errno == EAGAIN || errno == EWOULDBLOCK ? Receive::nothing : Receive::closed;
  }
}

// ---- the program's end ----

std::optional<HostLinkDevice> HostLinkDevice::open(const std::string& variable_value) {
  const std::size_t comma = variable_value.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const std::string_view text = variable_value;
  const std::optional<int> memfd = parse_fd(text.substr(0, comma));
  const std::optional<int> socket = parse_fd(text.substr(comma + 1));
  // The descriptors are checked before attach, which takes ownership of the memory file.
  if (!memfd || !socket || *memfd == *socket || !is_seqpacket_socket(*socket)) return std::nullopt;
  std::optional<SharedVideo> video = SharedVideo::attach(*memfd);
  if (!video) return std::nullopt;
  return HostLinkDevice(std::move(*video), *socket);
}

// Nobody sees or types any more. A host that was killed could not restore its terminal: the program can.
void HostLinkDevice::host_gone() {
  // Has to come before the throw, which unwinds out of the program and ends it with status 1.
  terminal::restore_after_host(video_.terminal_restore());
  throw console::ProgramEnd{1};
}

// Reads until the socket is empty and keeps the order of arrival. A message of any other size
// matches no branch and is dropped.
void HostLinkDevice::read_waiting() {
  for (;;) {
    console::InputEvent event;
    const ssize_t n = recv(socket_, &event, sizeof event, MSG_DONTWAIT);
    if (n == static_cast<ssize_t>(sizeof event)) {
      events_.push_back(event);
    } else if (n == 0) {
      host_gone();
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        may_have_input_ = false;
        return;
      }
      host_gone();
    }
  }
}

console::Instant HostLinkDevice::monotonic_now() { return console::MonotonicClock::now(); }

// The socket is read only after poll() said it has something, so an idle wait costs
// one poll() and no failed receives.
bool HostLinkDevice::wait_event(console::Instant deadline) {
  for (;;) {
    if (may_have_input_) read_waiting();
    // Checked before the deadline, so a queued event is reported even when the time is already up.
    if (!events_.empty()) return true;
    const console::Instant now = monotonic_now();
    if (now >= deadline) return false;
    const auto left = deadline - now;
    const auto cap = std::chrono::hours(1);
    // Rounding up turns 0.3 ms into 1 ms; rounding down would give poll() a zero timeout and spin
    // until the deadline. The cap of one hour keeps the count within an int, and a longer wait
    // just goes round again.
    const auto wait = left > cap ? cap : std::chrono::ceil<std::chrono::milliseconds>(left);
    pollfd watched{socket_, POLLIN, 0};
    // A hang-up also makes poll() return above zero, so the next read finds the end of file. On a
    // timeout or a signal the loop works out the remaining time afresh.
    if (poll(&watched, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count())) > 0)
      may_have_input_ = true;
  }
}

std::optional<console::InputEvent> HostLinkDevice::take_event() {
  if (events_.empty() && may_have_input_) read_waiting();
  if (events_.empty()) return std::nullopt;
  const console::InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

void HostLinkDevice::present() {
  const std::uint32_t changes = video().changes.load(std::memory_order_acquire);
  // presented_ starts out empty and equals no number, so the first call sends a frame even if
  // nothing has changed.
  if (presented_ == changes) return;
  presented_ = changes;
  // A frame message the host has no room for is not needed: it has unread ones and renders after them.
  send_message(socket_, ProgramMessage{ProgramMessage::Kind::frame, 0, 0}, MSG_DONTWAIT);
}

// The console starts a tone only once the one before it has ended, so a rest changes nothing a host does:
// it is not sent, and the host is not woken for it (at the title, every other tone is one).
void HostLinkDevice::play_tone(int frequency_hz, std::chrono::milliseconds duration) {
  if (frequency_hz == 0 || frequency_hz == 32767) return;
  const auto ms = std::min<long long>(duration.count(), INT_MAX);
  send_message(socket_, ProgramMessage{ProgramMessage::Kind::tone, frequency_hz, static_cast<std::int32_t>(ms)}, 0);
}

std::string own_folder() {
  if (!own_executable) return {};
  // Keeps the slash, so "/opt/vesk/vesktut" gives "/opt/vesk/" and a file name can be appended
  // directly. The stored path is absolute, so a slash is found.
  return own_executable->substr(0, own_executable->rfind('/') + 1);
}

std::string HostLinkDevice::program_directory() const { return own_folder(); }

// Returns only when the chain failed, and the calling program then carries on.
void HostLinkDevice::chain_to(const std::string& program_path, const std::string& handover) {
  // Only a program named by its full path runs: a bare name would be looked up in the current folder.
  if (!program_path.starts_with('/') || !is_executable_file(program_path)) return;
  // Announces the last screen changes while this program still runs.
  present();
  if (setenv(handover_variable, handover.c_str(), 1) != 0) return;
  send_message(socket_, ProgramMessage{ProgramMessage::Kind::chaining, 0, 0}, 0);
  // The successor gets its path as its only argument; the values travel in the environment.
  char* const argv[] = {const_cast<char*>(program_path.c_str()), nullptr};
  execv(program_path.c_str(), argv);
  // Reached only if execv failed; the variable must not linger in the environment of a program
  // that goes on running.
  unsetenv(handover_variable);
}

}  // namespace host
