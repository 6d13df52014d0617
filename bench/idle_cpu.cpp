// CPU use while the tutorial waits: vesktut runs under the terminal host in a
// pseudo-terminal; after it settles, the CPU time of the host and the program
// (utime + stime from /proc) is measured over 10 s on the title screen, and
// again on the next screen's Enter prompt, as a percentage of one core.
//
// Usage: idle_cpu [path/to/vesktut]  (default: ../bin/vesktut beside this file)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

// utime + stime of a process in clock ticks; 0 when it is gone.
long long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::vector<std::string> field;
  for (std::string f; fields >> f;) field.push_back(f);
  return field.size() > 12 ? std::stoll(field[11]) + std::stoll(field[12]) : 0;
}

std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> out;
  for (pid_t child; in >> child;) out.push_back(child);
  return out;
}

// Reads and discards what the terminal host draws, for `seconds`.
void drain(int master, double seconds) {
  const Steady::time_point end =
      Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
  char buffer[65536];
  for (Steady::time_point now = Steady::now(); now < end; now = Steady::now()) {
    pollfd fd{master, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1;
    if (poll(&fd, 1, static_cast<int>(left)) > 0 && read(master, buffer, sizeof buffer) <= 0) return;
  }
}

double measure(int master, pid_t host, const char* what) {
  constexpr double seconds = 10.0;
  const std::vector<pid_t> programs = children_of(host);
  long long before = cpu_ticks(host);
  for (pid_t p : programs) before += cpu_ticks(p);
  drain(master, seconds);
  long long after = cpu_ticks(host);
  for (pid_t p : programs) after += cpu_ticks(p);
  const double percent =
      100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  std::printf("idle CPU, %s: %.2f %% of one core (host and program, %zu program process)\n", what, percent,
              programs.size());
  return percent;
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  if (argc > 1) {
    program = argv[1];
  } else {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string exe(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    program = exe.substr(0, exe.rfind('/') + 1) + "../bin/vesktut";
  }
  if (access(program.c_str(), X_OK) != 0) {
    std::printf("idle CPU: %s not built, nothing measured\n", program.c_str());
    return 0;
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t host = forkpty(&master, nullptr, nullptr, &size);
  if (host < 0) {
    std::perror("forkpty");
    return 0;
  }
  if (host == 0) {
    setenv("VESK_DISPLAY", "terminal", 1);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    char* const args[] = {program.data(), nullptr};
    execv(program.c_str(), args);
    _exit(127);
  }
  drain(master, 2.0);
  measure(master, host, "title screen");
  const char space = ' ';
  [[maybe_unused]] const ssize_t sent = write(master, &space, 1);
  drain(master, 2.0);
  measure(master, host, "next screen");

  const char* f10 = "\x1b[21~";
  [[maybe_unused]] const ssize_t quit = write(master, f10, 5);
  drain(master, 3.0);
  int status = 0;
  if (waitpid(host, &status, WNOHANG) == 0) {
    kill(host, SIGTERM);
    waitpid(host, &status, 0);
  }
  close(master);
  return 0;
}
