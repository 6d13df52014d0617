#include "host/exec_guard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace {

// The exit status of `body` run in a child process.
int in_child(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

char* const false_argv[] = {const_cast<char*>("false"), nullptr};

// 0 when execv of /bin/false is refused with EPERM; 1 when it ran (its status); 2 on another error.
int exec_refused() {
  execv("/bin/false", false_argv);
  return errno == EPERM ? 0 : 2;
}

TEST(ExecGuard, NoProgramStartsAfterwardsInTheProcessOrItsChildren) {
  EXPECT_EQ(in_child(exec_refused), 1) << "without the guard /bin/false runs";
  EXPECT_EQ(in_child([] {
              if (!host::forbid_exec()) return 3;
              if (const int r = exec_refused(); r != 0) return r;
              syscall(SYS_execveat, AT_FDCWD, "/bin/false", false_argv, environ, 0);
              if (errno != EPERM) return 4;
              return in_child(exec_refused) == 0 ? 0 : 5;  // a child forked afterwards is bound too
            }),
            0);
}

TEST(ExecGuard, OtherSystemCallsStillWork) {
  EXPECT_EQ(in_child([] {
              if (!host::forbid_exec()) return 3;
              int ends[2];
              if (pipe(ends) != 0 || write(ends[1], "x", 1) != 1) return 4;
              char c = 0;
              return read(ends[0], &c, 1) == 1 && c == 'x' && in_child([] { return 7; }) == 7 ? 0 : 5;
            }),
            0);
}

}  // namespace
