// Finding the program's own file, where its sibling lies, with and without /proc;
// and a program name that is not a full path never runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/host_link.h"

namespace {

namespace fs = std::filesystem;
using host::ExecutableClues;
using host::find_own_executable;

// A folder with an executable file, a plain file, a folder and a link to the executable.
struct OwnExecutable : ::testing::Test {
  void SetUp() override {
    char name[] = "/tmp/vesk-own-exe-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root = fs::canonical(name).string();
    write(root + "/vesktut", 0755);
    write(root + "/plain", 0644);
    fs::create_directory(root + "/bin");
    fs::create_symlink(root + "/vesktut", root + "/bin/vesk");
  }
  void TearDown() override { fs::remove_all(root); }
  static void write(const std::string& path, mode_t mode) {
    std::ofstream(path) << "#!/bin/sh\nexit 42\n";
    chmod(path.c_str(), mode);
  }
  std::string root;
};

TEST_F(OwnExecutable, FromProcElseFromTheNameItWasStartedBy) {
  const std::string exe = root + "/vesktut";
  const struct {
    const char* name;
    ExecutableClues clues;
    std::optional<std::string> found;
  } cases[] = {
      {"/proc", {"/opt/vesk/bin/vesktut", exe, root}, "/opt/vesk/bin/vesktut"},
      {"no /proc, full name", {std::nullopt, exe, "/"}, exe},
      {"no /proc, name relative to the start folder", {std::nullopt, "./vesktut", root}, exe},
      {"no /proc, through a link and dots", {std::nullopt, "bin/../bin/vesk", root}, exe},
      {"no /proc, not executable", {std::nullopt, "plain", root}, std::nullopt},
      {"no /proc, a folder", {std::nullopt, "bin", root}, std::nullopt},
      {"no /proc, missing", {std::nullopt, "vesksup", root}, std::nullopt},
      {"no /proc, no start folder", {std::nullopt, "vesktut", ""}, std::nullopt},
      {"no /proc, no name", {std::nullopt, std::nullopt, root}, std::nullopt},
      {"no /proc, an empty name", {std::nullopt, "", root}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(find_own_executable(c.clues), c.found) << c.name;
}

TEST_F(OwnExecutable, ChainToANameWithoutItsFolderRunsNothingFromTheCurrentFolder) {
  auto link = host::create_link();
  ASSERT_TRUE(link);
  auto device = host::HostLinkDevice::open(link->variable_value());
  ASSERT_TRUE(device);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // ./vesktut exits 42 if it runs; chain_to returning is the refusal.
    if (chdir(root.c_str()) == 0) device->chain_to("vesktut", "handover");
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  close(link->host_socket);
  close(link->program_socket);
}

}  // namespace
