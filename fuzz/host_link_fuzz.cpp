// The VESK_LINK value a program finds in its environment: only "<memory file>,<socket>" naming the memory file
// of a live link and one of its sockets opens the link, and the device then works on that link's video memory.
// Every other string, among the open descriptors of this process (a live link, a memory file of the wrong size,
// one of the right size without the video memory's mark, a pipe, a stream socket, a regular file), is refused.
//
// Input: the value itself.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/host_link.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& value) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, value.c_str());
  std::abort();
}

int memory_file(std::size_t size) {
  const int fd = memfd_create("vesk-fuzz", 0);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) fail("no memory file", "");
  return fd;
}

// The descriptors the strings may name, opened once.
struct Descriptors {
  std::optional<host::NewLink> link = host::create_link();
  Descriptors() {
    if (!link) fail("no link", "");
    memory_file(64);                        // too small
    memory_file(sizeof(host::LinkMemory));  // the right size, no mark
    int fds[2];
    if (pipe(fds) != 0 || socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) fail("no pipe or socket", "");
    if (open("/proc/self/exe", O_RDONLY) < 0) fail("no regular file", "");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Descriptors descriptors;
  const std::string value(reinterpret_cast<const char*>(data), size);
  const int memfd = descriptors.link->video.fd(), socket = descriptors.link->program_socket;
  // Kept at hand (and as good a name of the memory file): the device closes the one it was given when it goes.
  const int spare = dup(memfd);
  const long named_memory = std::strtol(value.c_str(), nullptr, 10);
  {
    std::optional<host::HostLinkDevice> device = host::HostLinkDevice::open(value);
    if (!device) {
      close(spare);
      return 0;
    }
    const std::size_t comma = value.find(',');
    const bool digits = value.find_first_not_of("0123456789,") == std::string::npos && value.rfind(',') == comma;
    const long named_socket = comma == std::string::npos ? -1 : std::strtol(value.c_str() + comma + 1, nullptr, 10);
    // The host's end is a socket of the same kind; a program never holds it (it is closed on exec).
    if (comma == std::string::npos || !digits || (named_memory != memfd && named_memory != spare) ||
        (named_socket != socket && named_socket != descriptors.link->host_socket)) {
      fail("a value that does not name the link opens it", value);
    }
    device->video().cursor.row = 7;
    if (descriptors.link->video.video().cursor.row != 7) fail("the device's video memory is not the link's", value);
    descriptors.link->video.video().cursor.row = 1;
  }
  if (named_memory == memfd) {  // else the spare was named, and is closed now
    if (dup2(spare, memfd) < 0) fail("memory file lost", value);
    close(spare);
  }
  return 0;
}
