// Native tool of the end-to-end test: the same walk as the page's, run by the
// native programs on the scripted device, and the video memory it ends on.
//
// Usage: native_walk <start-utc-seconds> <video-memory-out> <step>...
// Steps: wait:<seconds>, key:<code>, ext:<scan>, keypad:<code>, mouse:<x>,<y>,<buttons>.
// The walk starts VESKTUT afresh, follows every chain_to, and stops when the
// steps run out (or a program ends); the video memory is then written as is.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/scripted_device.h"
#include "support/walk/walk.h"

namespace {

bool add_step(testing_support::ScriptedDevice& device, const std::string& step) {
  const auto colon = step.find(':');
  if (colon == std::string::npos) return false;
  const std::string kind = step.substr(0, colon);
  const std::string value = step.substr(colon + 1);
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  if (kind == "wait") {
    device.wait(number);
  } else if (kind == "key") {
    device.key(std::string(1, static_cast<char>(number)));
  } else if (kind == "ext") {
    device.key(console::key::extended(static_cast<std::uint8_t>(number)));
  } else if (kind == "keypad") {
    device.keypad(static_cast<char>(number));
  } else if (kind == "mouse") {
    int x = 0, y = 0, buttons = 0;
    if (std::sscanf(value.c_str(), "%d,%d,%d", &x, &y, &buttons) != 3) return false;
    device.mouse(x, y, buttons);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: native_walk <start-utc-seconds> <video-memory-out> <step>...\n");
    return 2;
  }
  testing_support::ScriptedDevice device(console::TimePoint{std::chrono::seconds(std::atoll(argv[1]))});
  for (int i = 3; i < argc; ++i) {
    if (!add_step(device, argv[i])) {
      std::fprintf(stderr, "native_walk: bad step %s\n", argv[i]);
      return 2;
    }
  }
  const testing_support::WalkResult result = testing_support::walk(device);
  for (const std::string& program : result.programs) std::printf("%s\n", program.c_str());
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(&device.video()), sizeof(console::VideoMemory));
  return out ? 0 : 1;
}
