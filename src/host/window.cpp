// Finding, probing and starting the window host module.
//
// The module is looked for only at VESK_WINDOW_MODULE (fixed at build time, relative
// to the folder of the running executable): never in the current folder, never where
// an environment variable points. Where the own executable is not known, there is no window.
#include "host/window.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>

#include "host/exec_guard.h"
#include "host/host_link.h"

namespace host::window {

namespace {

constexpr int module_load_timeout_ms = 20000;
constexpr int probe_timeout_ms = 2000;
constexpr std::string_view probe_timeout_note = "vesk: the display did not answer within 2 s; no window\n";

// Empty when the program's own folder is unknown.
std::string module_path() {
  const std::string folder = own_folder();
  return folder.empty() ? folder : folder + VESK_WINDOW_MODULE;
}

// The module's entry; nullptr when it is missing or not ours. The module stays loaded until the process ends.
const Entry* load() {
  const std::string path = module_path();
  if (path.empty()) return nullptr;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) return nullptr;
  return static_cast<const Entry*>(dlsym(module, entry_symbol));
}

// The child's wait status.
int reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

constexpr int probe_ended = -1;

// The next byte from the probe child within `timeout_ms`; 0 when none came, probe_ended when the child is gone.
int probe_answer(int fd, int timeout_ms) {
  pollfd ready{fd, POLLIN, 0};
  int polled = 0;
  while ((polled = poll(&ready, 1, timeout_ms)) < 0 && errno == EINTR) {
  }
  if (polled != 1) return 0;
  char got = 0;
  return read(fd, &got, 1) == 1 ? got : probe_ended;
}

void say(std::string_view note) { [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, note.data(), note.size()); }

}  // namespace

bool available() {
  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) return false;
  const pid_t probe = fork();
  if (probe < 0) {
    close(answer[0]);
    close(answer[1]);
    return false;
  }
  if (probe == 0) {
    close(answer[0]);
    const int null = open("/dev/null", O_WRONLY);  // the drivers' complaints while probing are not the user's business
    if (null >= 0) dup2(null, STDERR_FILENO);
    forbid_exec();  // where the kernel has no seccomp, the module's own care is all there is
    const Entry* entry = load();
    const char loaded = entry != nullptr ? 'l' : 'n';
    [[maybe_unused]] ssize_t n = write(answer[1], &loaded, 1);
    if (entry == nullptr) _exit(0);
    const char yes = entry->probe() ? 'y' : 'n';
    n = write(answer[1], &yes, 1);
    _exit(0);
  }
  close(answer[1]);
  // Loading the module from the local disk may be slow on a busy machine but always ends; the
  // display's answer is what may never come: a display that accepts the connection and never
  // answers would hold SDL_Init forever, so that part has its own short limit.
  int got = probe_answer(answer[0], module_load_timeout_ms);
  if (got == 'l') {
    got = probe_answer(answer[0], probe_timeout_ms);
    if (got == 0) say(probe_timeout_note);
  }
  if (got == 0) kill(probe, SIGKILL);
  close(answer[0]);
  const int status = reap(probe);
  // A display library that crashes (SDL's Wayland start on some compositors) is said as a crash, not as silence.
  if (got == probe_ended && WIFSIGNALED(status)) {
    say("vesk: opening the display crashed (" + std::string(strsignal(WTERMSIG(status))) + "); no window\n");
  }
  return got == 'y';
}

HostEnd run(Session& session) {
  const Entry* entry = load();
  if (entry == nullptr) return HostEnd{false, 0};
  return entry->run(session);
}

}  // namespace host::window
