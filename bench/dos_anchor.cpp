// The yardstick for the idle figures: a DOS program that waits for a key by asking
// the BIOS again and again (bench/dos_anchor/poll.asm, the way programs of its time
// waited), run under a DOS emulator, measured like the tutorial: CPU time and
// wake-ups of every thread over 10 s, the median of three.
//
// Usage: dos_anchor   (DISPLAY names an X server for the emulator's window, else it
//                      draws into SDL's dummy video driver)
#include <sys/stat.h>

#include <filesystem>

#include "bench_support.h"

namespace {

using namespace bench;

#ifndef VESK_DOS_POLL_PROGRAM
#define VESK_DOS_POLL_PROGRAM ""
#endif

std::string find_emulator() {
  for (const char* path : {"/usr/bin/dosbox", "/usr/games/dosbox", "/usr/local/bin/dosbox"})
    if (access(path, X_OK) == 0) return path;
  return "";
}

bool copy_file(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  return in.good() && out.good();
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string emulator = find_emulator();
  const std::string program = VESK_DOS_POLL_PROGRAM;
  if (emulator.empty() || program.empty() || access(program.c_str(), R_OK) != 0) {
    std::printf("dos_anchor: needs dosbox and the assembled poll program (nasm); nothing measured\n");
    return 0;
  }
  char folder[] = "/tmp/vesk-bench-dos-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 0;
  const std::string dir = folder;
  const std::string conf = dir + "/anchor.conf";
  std::ofstream(conf) << "[sdl]\noutput=surface\n[cpu]\ncore=auto\ncycles=auto\n[autoexec]\n";
  copy_file(program, dir + "/POLL.COM");

  const pid_t pid = fork();
  if (pid == 0) {
    setenv("HOME", dir.c_str(), 1);  // the emulator keeps its own settings there, not in ours
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    const std::string mount = "mount c " + dir;
    execl(emulator.c_str(), emulator.c_str(), "-conf", conf.c_str(), "-c", mount.c_str(), "-c", "c:", "-c", "POLL.COM",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::seconds(3));  // started, the program waiting for its key
  std::vector<double> percents, wakeups;
  for (int i = 0; i < 3; ++i) {
    const IdleCost cost = measure_idle(
        pid,
        [](double ms) { std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(ms * 1000))); },
        10);
    percents.push_back(cost.percent);
    wakeups.push_back(cost.wakeups);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(dir);
  report_line("anchor: busy-polling DOS program under a DOS emulator, idle at its key wait",
              std::to_string(median(percents)).substr(0, 5) + " % of a core, " +
                  std::to_string(median(wakeups)).substr(0, 6) + " wake-ups/s");
  return 0;
}
