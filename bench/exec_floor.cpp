// The floors of start-up and hand-over: a bare program that does the least of what the tutorial's
// programs do there, for the terminal benchmark to time the same way.
//   exec_floor start N   forks, and the child writes N bytes to the terminal and ends (a program
//                        started by hand forks so into its host and itself)
//   exec_floor wait N    names itself "floor-waiting", reads a key from the terminal, then execs
//                        itself as "exec_floor write N" (a hand-over is an exec in place)
//   exec_floor write N   writes N bytes to the terminal, then waits for the terminal to close
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void write_bytes(long count) {
  std::string frame(static_cast<std::size_t>(count), 'x');
  for (std::size_t done = 0; done < frame.size();) {
    const ssize_t n = write(1, frame.data() + done, frame.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Stays until the benchmark closes the terminal, so that the bytes are read before the end.
void linger() {
  char key = 0;
  while (read(0, &key, 1) > 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const long count = std::atol(argv[2]);
  if (std::strcmp(argv[1], "start") == 0) {
    const pid_t child = fork();
    if (child == 0) {
      write_bytes(count);
      linger();
      return 0;
    }
    waitpid(child, nullptr, 0);
    return 0;
  }
  if (std::strcmp(argv[1], "wait") == 0) {
    prctl(PR_SET_NAME, "floor-waiting");
    char key = 0;
    if (read(0, &key, 1) != 1) return 1;
    char write_arg[] = "write";
    char* const args[] = {argv[0], write_arg, argv[2], nullptr};
    execv("/proc/self/exe", args);
    return 127;
  }
  write_bytes(count);
  linger();
  return 0;
}
