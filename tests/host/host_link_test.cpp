#include "host/host_link.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "console/errors.h"

namespace {

using console::InputEvent;
using host::ProgramMessage;
using host::Receive;

struct LinkTest : ::testing::Test {
  void SetUp() override {
    // Order matters: the device is opened from a value that exists only once the link does. A
    // failed assertion here skips the test body, but TearDown still runs.
    if (auto made = host::create_link()) link.emplace(std::move(*made));
    ASSERT_TRUE(link);
    if (auto opened = host::HostLinkDevice::open(link->variable_value())) device.emplace(std::move(*opened));
    ASSERT_TRUE(device);
  }
  void TearDown() override {
    // The link is empty when create_link failed in SetUp, and then there is nothing to close.
    if (link) {
      close(link->host_socket);
      close(link->program_socket);
    }
  }
  Receive next(ProgramMessage& message) const { return host::receive_message(link->host_socket, message); }

  std::optional<host::NewLink> link;
  std::optional<host::HostLinkDevice> device;
};

TEST_F(LinkTest, EventsArriveInOrderAndUnchanged) {
  const InputEvent key{InputEvent::Kind::key, 0, console::scan::f10, 0, 0, 0};
  // 639 and 199 are the largest coordinates of a 640 by 200 mouse area; 639 does not fit in one
  // byte, so a narrowed field would show.
  const InputEvent mouse{InputEvent::Kind::mouse, 0, 0, 2, 639, 199};
  host::send_event(link->host_socket, key);
  host::send_event(link->host_socket, mouse);
  // The events are already queued, so the five seconds only bound how long a failure takes.
  ASSERT_TRUE(device->wait_event(console::MonotonicClock::now() + std::chrono::seconds(5)));
  const auto first = device->take_event();
  const auto second = device->take_event();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->kind, InputEvent::Kind::key);
  EXPECT_EQ(first->scan, console::scan::f10);
  EXPECT_EQ(second->kind, InputEvent::Kind::mouse);
  EXPECT_EQ(second->buttons, 2);
  EXPECT_EQ(second->x, 639);
  EXPECT_EQ(second->y, 199);
  EXPECT_FALSE(device->take_event());
}

TEST_F(LinkTest, WaitWithoutEventsSleepsUntilTheDeadline) {
  const auto start = console::MonotonicClock::now();
  // std::clock counts processor time, not elapsed time. A busy loop would use about 0.2 s over
  // this wait, well above the 0.05 s allowed below.
  const auto cpu_start = std::clock();
  EXPECT_FALSE(device->wait_event(start + std::chrono::milliseconds(200)));
  EXPECT_GE(console::MonotonicClock::now() - start, std::chrono::milliseconds(200));
  EXPECT_LT(static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC, 0.05);  // slept, did not spin
}

TEST_F(LinkTest, FrameMessageOnlyWhenTheVideoMemoryChanged) {
  ProgramMessage message;
  // The first present sends a frame although the test has drawn nothing yet; the second, with
  // nothing changed since, must stay silent.
  device->present();
  ASSERT_EQ(next(message), Receive::message);
  EXPECT_EQ(message.kind, ProgramMessage::Kind::frame);
  device->present();
  EXPECT_EQ(next(message), Receive::nothing);
  // A touch counts as a change even though no cell is written here, and it yields one message, not
  // two.
  device->video().touch();
  device->present();
  ASSERT_EQ(next(message), Receive::message);
  EXPECT_EQ(message.kind, ProgramMessage::Kind::frame);
  EXPECT_EQ(next(message), Receive::nothing);
}

TEST_F(LinkTest, ToneMessageCarriesFrequencyAndDurationAndRestsAreNotSent) {
  device->play_tone(0, std::chrono::milliseconds(100));
  device->play_tone(880, std::chrono::milliseconds(275));
  device->play_tone(32767, std::chrono::milliseconds(100));
  ProgramMessage message;
  ASSERT_EQ(next(message), Receive::message);
  EXPECT_EQ(message.kind, ProgramMessage::Kind::tone);
  EXPECT_EQ(message.frequency, 880);
  EXPECT_EQ(message.duration_ms, 275);
  EXPECT_EQ(next(message), Receive::nothing);
}

TEST_F(LinkTest, BothSidesSeeOneVideoMemory) {
  device->video().cell(25, 80).code = 'Q';
  EXPECT_EQ(link->video.video().cell(25, 80).code, 'Q');
  EXPECT_NE(&device->video(), &link->video.video());  // a second mapping, not the same object
}

TEST_F(LinkTest, ProgramEndsWhenTheHostIsGone) {
  close(link->host_socket);
  // TearDown closes this field again. With -1 that call merely fails, whereas the old number could
  // by then belong to another descriptor.
  link->host_socket = -1;
  EXPECT_THROW(device->wait_event(console::MonotonicClock::now() + std::chrono::seconds(5)), console::ProgramEnd);
}

TEST_F(LinkTest, ChainToAProgramThatCannotRunReturnsAtOnce) {
  const std::string plain = ::testing::TempDir() + "not_executable";
  {
    // fopen creates the file without execute permission, which is what makes it impossible to run.
    std::FILE* f = std::fopen(plain.c_str(), "w");
    std::fclose(f);
  }
  // A successful chain would replace the test process, so reaching the next line is itself part of
  // the check.
  device->chain_to(plain, "handover");
  device->chain_to("/nonexistent/vesksup", "handover");
  device->chain_to(::testing::TempDir(), "handover");  // a directory
  std::remove(plain.c_str());
  // Failed attempts must not leave the handover variable behind in this process's environment.
  EXPECT_EQ(std::getenv(host::handover_variable), nullptr);
}

TEST_F(LinkTest, ProgramDirectoryIsTheExecutablesFolder) {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  // readlink writes no terminating zero, so the length has to come from its result.
  const std::string path(exe, static_cast<std::size_t>(n));
  // The trailing slash is kept: /a/b/test gives /a/b/.
  EXPECT_EQ(device->program_directory(), path.substr(0, path.rfind('/') + 1));
}

TEST(LinkOpen, RejectsWhatDoesNotNameALiveLink) {
  auto link = host::create_link();
  ASSERT_TRUE(link);
  const std::string memfd = std::to_string(link->video.fd());
  const std::string socket = std::to_string(link->program_socket);
  int stream[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, stream), 0);
  // Closing the duplicate leaves a well-formed number that no longer names an open descriptor.
  const int closed = dup(stream[0]);
  close(closed);
  const std::vector<std::string> bad = {
      "",
      ",",
      memfd,
      memfd + ",",
      "," + socket,
      "x," + socket,
      memfd + ",y",
      memfd + "," + socket + "x",
      socket + "," + socket,                    // the socket is no memory file
      memfd + "," + memfd,                      // nor the memory file a socket
      memfd + "," + std::to_string(stream[0]),  // a stream socket is not the link
      memfd + "," + std::to_string(closed),     // a closed descriptor
      "-1," + socket,
  };
  for (const std::string& value : bad) EXPECT_FALSE(host::HostLinkDevice::open(value)) << '"' << value << '"';
  // The same two numbers in the right order still open, so the refusals above came from the values
  // and did not close either descriptor.
  EXPECT_TRUE(host::HostLinkDevice::open(memfd + "," + socket));
  close(stream[0]);
  close(stream[1]);
  close(link->host_socket);
  close(link->program_socket);
}

}  // namespace
