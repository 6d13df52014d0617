#include "host/terminal/input_parser.h"

#include <algorithm>
#include <optional>
#include <string>

namespace host::terminal {

namespace {

using console::InputEvent;
namespace scan = console::scan;

constexpr auto key = console::key_event;
constexpr auto extended = console::extended_event;
constexpr auto keypad = console::keypad_event;
InputEvent function_key(int n) {
  return extended(static_cast<std::uint8_t>(n <= 10 ? scan::f1 + n - 1 : scan::f11 + n - 11));
}

// A sequence the terminal sent: how long it was, and the event it means (if any).
struct Sequence {
  std::size_t length = 0;
  std::optional<InputEvent> event;
};

std::vector<int> numbers(std::string_view params) {
  std::vector<int> out(1, 0);
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      out.back() = std::min(out.back() * 10 + (c - '0'), 100000);
    } else if (c == ';' || c == ':') {
      out.push_back(0);
    }
  }
  return out;
}

std::optional<InputEvent> letter_key(char final) {
  switch (final) {
    case 'A':
      return extended(scan::up);
    case 'B':
      return extended(scan::down);
    case 'C':
      return extended(scan::right);
    case 'D':
      return extended(scan::left);
    case 'H':
      return extended(scan::home);
    case 'F':
      return extended(scan::end);
    case 'E':
      return extended(scan::keypad_centre);
    case 'P':
      return function_key(1);
    case 'Q':
      return function_key(2);
    case 'R':
      return function_key(3);
    case 'S':
      return function_key(4);
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> tilde_key(int number) {
  switch (number) {
    case 1:
    case 7:
      return extended(scan::home);
    case 2:
      return extended(scan::insert);
    case 3:
      return extended(scan::del);
    case 4:
    case 8:
      return extended(scan::end);
    case 5:
      return extended(scan::page_up);
    case 6:
      return extended(scan::page_down);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return function_key(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return function_key(number - 11);
    case 23:
    case 24:
      return function_key(number - 12);
    default:
      return std::nullopt;
  }
}

// SGR mouse report "ESC [ < b ; col ; row M" (press or motion) or "... m" (release).
std::optional<InputEvent> mouse_report(std::string_view params, char final) {
  const std::vector<int> n = numbers(params);
  if (n.size() != 3 || n[1] < 1 || n[2] < 1) return std::nullopt;
  const int code = n[0];
  if (code & 64) return std::nullopt;  // wheel
  std::uint8_t buttons = 0;
  if (final == 'M') {
    const int button = code & 3;
    buttons = button == 0 ? 1 : button == 2 ? 2 : 0;
  }
  const auto x = static_cast<std::uint16_t>(std::min((n[1] - 1) * 8, 639));
  const auto y = static_cast<std::uint16_t>(std::min((n[2] - 1) * 8, 199));
  return InputEvent{InputEvent::Kind::mouse, 0, 0, buttons, x, y};
}

// `s` starts with "ESC [". Nullopt: not complete yet.
std::optional<Sequence> control_sequence(std::string_view s) {
  constexpr std::size_t longest = 32;
  if (s.size() < 3) return std::nullopt;
  if (s[2] == '[') {  // Linux console F1-F5: ESC [ [ A-E
    if (s.size() < 4) return std::nullopt;
    if (s[3] >= 'A' && s[3] <= 'E') return Sequence{4, function_key(s[3] - 'A' + 1)};
    return Sequence{4, std::nullopt};
  }
  std::size_t end = 2;
  while (end < s.size() && end < longest && !(s[end] >= 0x40 && s[end] <= 0x7E)) {
    if (static_cast<unsigned char>(s[end]) < 0x20) return Sequence{end, std::nullopt};  // broken off
    ++end;
  }
  if (end >= longest) return Sequence{end, std::nullopt};
  if (end == s.size()) return std::nullopt;
  const char final = s[end];
  const std::string_view params = s.substr(2, end - 2);
  Sequence sequence{end + 1, std::nullopt};
  if (!params.empty() && params[0] == '<') {
    if (final == 'M' || final == 'm') sequence.event = mouse_report(params.substr(1), final);
  } else if (final == '~') {
    sequence.event = tilde_key(numbers(params)[0]);
  } else if (final == 'Z') {
    sequence.event = extended(scan::shift_tab);
  } else {
    sequence.event = letter_key(final);
  }
  return sequence;
}

// `s` starts with "ESC O".
std::optional<Sequence> single_shift(std::string_view s) {
  if (s.size() < 3) return std::nullopt;
  const char final = s[2];
  std::optional<InputEvent> event;
  if (final >= 'p' && final <= 'y') {
    event = keypad(static_cast<char>('0' + final - 'p'));
  } else if (final == 'n') {
    event = keypad('.');
  } else if (final == 'M') {
    event = key('\r');
  } else if (final == 'k' || final == 'm' || final == 'j' || final == 'o') {
    event = key(final == 'k' ? '+' : final == 'm' ? '-' : final == 'j' ? '*' : '/');
  } else {
    event = letter_key(final);
  }
  return Sequence{3, event};
}

// The function key that Esc followed by `c` stands for.
std::optional<InputEvent> escape_function_key(char c) {
  if (c >= '1' && c <= '9') return function_key(c - '0');
  if (c == '0') return function_key(10);
  if (c == '-') return function_key(11);
  if (c == '=') return function_key(12);
  return std::nullopt;
}

std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

ParsedInput parse_input(std::string_view bytes, bool settled) {
  ParsedInput out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      const std::string_view rest = bytes.substr(i);
      std::optional<Sequence> sequence;
      if (rest.size() >= 2 && rest[1] == '[') {
        sequence = control_sequence(rest);
      } else if (rest.size() >= 2 && rest[1] == 'O') {
        sequence = single_shift(rest);
      } else if (rest.size() >= 2) {
        const std::optional<InputEvent> function = escape_function_key(rest[1]);
        sequence = function ? Sequence{2, function} : Sequence{1, key(27)};
      }
      if (!sequence) {
        if (!settled) break;
        sequence = Sequence{1, key(27)};  // nothing more came: it was the Esc key
      }
      if (sequence->event) out.events.push_back(*sequence->event);
      i += sequence->length;
    } else if (b >= 0x80) {
      const std::size_t length = utf8_length(b);
      std::size_t end = i + 1;
      while (end < bytes.size() && end < i + length && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
      if (end == bytes.size() && end < i + length && !settled) break;
      i = end;  // characters beyond ASCII have no key here
    } else {
      if (b == 3) {
        out.events.push_back(InputEvent{InputEvent::Kind::quit, 0, 0, 0, 0, 0});
      } else if (b == '\r' || b == '\n') {
        out.events.push_back(key('\r'));
      } else if (b == 0x7F || b == 0x08) {
        out.events.push_back(key('\b'));
      } else if (b != 0) {
        out.events.push_back(key(b));
      }
      ++i;
    }
    out.used = i;
  }
  return out;
}

}  // namespace host::terminal
