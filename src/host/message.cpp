#include "host/message.h"

#include <sys/ioctl.h>

namespace host {

std::string fit_to_width(std::string_view text, int width, bool crlf) {
  if (width <= 0) return std::string(text);
  const auto room = static_cast<std::size_t>(width);
  const std::string_view newline = crlf ? "\r\n" : "\n";
  std::string out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (line.size() > room) {
      std::size_t cut = line.rfind(' ', room);
      if (cut == std::string_view::npos || cut == 0) cut = room;
      out += line.substr(0, cut);
      out += newline;
      line.remove_prefix(cut);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    out += line;
    if (end == std::string_view::npos) break;
    out += newline;
    text.remove_prefix(end + 1);
  }
  return out;
}

std::string printable(std::string_view value) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

int terminal_width(int fd) {
  winsize size{};
  return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

}  // namespace host
