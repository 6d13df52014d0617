/*
 * Builds the window's title text from a process id and the keyboard flags, asking the kernel which
 * executable the process runs at that moment instead of remembering a name.
 */
#include "host/sdl/title.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "console/console.h"

namespace host::sdl {

std::string program_name(pid_t program) {
  if (program <= 0) return {};
  char path[PATH_MAX];
  const std::string link = "/proc/" + std::to_string(program) + "/exe";
  // readlink adds no terminating zero, so the returned length alone bounds the name.
  const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
  if (n <= 0) return {};
  std::string name(path, static_cast<std::size_t>(n));
  constexpr std::string_view deleted = " (deleted)";  // the file was replaced while it ran
  if (name.ends_with(deleted)) name.resize(name.size() - deleted.size());
  // For "/opt/vesktut" this erases 5 characters. Without a slash npos + 1 wraps to 0 and nothing
  // goes.
  name.erase(0, name.rfind('/') + 1);
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

std::string window_title(std::string_view program, std::uint8_t keyboard_flags) {
  std::string title = "VESK Tutorial";
  if (!program.empty()) title.append(" - ").append(program);
  const bool caps = (keyboard_flags & console::keyboard_flag::caps_lock) != 0;
  const bool num = (keyboard_flags & console::keyboard_flag::num_lock) != 0;
  if (caps || num) title += " -";
  if (caps) title += " CAPS";
  if (num) title += " NUM";
  return title;
}

}  // namespace host::sdl
