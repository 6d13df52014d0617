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

// A sequence the terminal sent: how long it was, and the event or answer it means (if any).
struct Sequence {
  Sequence(std::size_t bytes, std::optional<InputEvent> key) : length(bytes) { set(key); }
  void set(std::optional<InputEvent> key) {
    has_event = key.has_value();
    if (key) event = *key;
  }
  std::size_t length = 0;
  bool has_event = false;
  InputEvent event{};
  std::optional<TerminalReply> reply;
  bool suspend = false;
};
const Sequence incomplete{0, std::nullopt};  // not complete yet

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

// Parameters as fields separated by ';', each of numbers separated by ':' ("97:65;2" is {{97, 65}, {2}}).
std::vector<std::vector<int>> fields(std::string_view params) {
  std::vector<std::vector<int>> out(1, std::vector<int>(1, 0));
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      out.back().back() = std::min(out.back().back() * 10 + (c - '0'), 100000);
    } else if (c == ':') {
      out.back().push_back(0);
    } else if (c == ';') {
      out.emplace_back(1, 0);
    }
  }
  return out;
}

int field(const std::vector<std::vector<int>>& f, std::size_t i, std::size_t j, int otherwise) {
  return i < f.size() && j < f[i].size() ? f[i][j] : otherwise;
}

// The numeric keypad in the keyboard protocol: its keys from KP_0 (57399) on, the digits and the decimal point,
// then / * - + Enter = and the separator, then the keys it gives with the terminal's Num Lock off (left, right,
// up, down, page up, page down, home, end, insert, delete, begin), which are its digits and point too.
constexpr int keypad_first_code = 57399;
constexpr std::string_view keypad_keys = "0123456789./*-+\r=,468293710.5";

std::optional<InputEvent> keypad_report(int code) {
  if (code < keypad_first_code || code >= keypad_first_code + static_cast<int>(keypad_keys.size())) {
    return std::nullopt;
  }
  const char c = keypad_keys[static_cast<std::size_t>(code - keypad_first_code)];
  if ((c >= '0' && c <= '9') || c == '.') return keypad(c);
  return key(static_cast<std::uint8_t>(c));
}

// A key reported by its code, the code it has with Shift (0 when not told) and the modifiers (1 + bits: 1 Shift,
// 2 Alt, 4 Ctrl; the terminal's own Caps Lock 64 and Num Lock 128 are left out on purpose). Ctrl-Z sets `suspend`.
std::optional<InputEvent> reported_key(int code, int shifted, int modifiers, bool& suspend) {
  const int bits = std::max(modifiers - 1, 0);
  const bool shift = (bits & 1) != 0;
  const bool ctrl = (bits & 4) != 0;
  if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z')) {
    const int letter = (code | 0x20) - 'a';
    if (ctrl && letter == 'z' - 'a') {
      suspend = true;
      return std::nullopt;
    }
    if (ctrl && letter == 'c' - 'a') return InputEvent{InputEvent::Kind::quit, 0, 0, 0, 0, 0};
    return key(static_cast<std::uint8_t>(ctrl ? letter + 1 : (shift ? 'A' : 'a') + letter));
  }
  switch (code) {
    case 27:
      return key(27);
    case 13:
      return key('\r');
    case 9:
      return shift ? extended(scan::shift_tab) : key('\t');
    case 8:
    case 127:
      return key('\b');
    default:
      break;
  }
  if (code >= 0x20 && code <= 0x7E) {
    return key(static_cast<std::uint8_t>(shift && shifted >= 0x20 && shifted <= 0x7E ? shifted : code));
  }
  return keypad_report(code);
}

// "CSI ? ..." and "CSI > ..." sequences: the terminal's answers to the host's queries.
std::optional<TerminalReply> reply(std::string_view params, char final) {
  using Kind = TerminalReply::Kind;
  if (params[0] == '?' && final == 'u') return TerminalReply{Kind::keyboard_protocol, numbers(params.substr(1))[0], {}};
  if (params[0] == '?' && final == 'c') return TerminalReply{Kind::device_attributes, 0, {}};
  if (params[0] == '>' && final == 'm') {
    const auto f = fields(params.substr(1));
    if (field(f, 0, 0, 0) == 4) return TerminalReply{Kind::modify_other_keys, field(f, 1, 0, 0), {}};
  }
  return std::nullopt;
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

// `s` starts with "ESC [".
Sequence control_sequence(std::string_view s) {
  if (s.size() < 3) return incomplete;
  if (s[2] == '[') {  // Linux console F1-F5: ESC [ [ A-E
    if (s.size() < 4) return incomplete;
    if (s[3] >= 'A' && s[3] <= 'E') return Sequence{4, function_key(s[3] - 'A' + 1)};
    return Sequence{4, std::nullopt};
  }
  std::size_t end = 2;
  while (end < s.size() && end < longest_sequence && !(s[end] >= 0x40 && s[end] <= 0x7E)) {
    if (static_cast<unsigned char>(s[end]) < 0x20) return Sequence{end, std::nullopt};  // broken off
    ++end;
  }
  if (end >= longest_sequence) return Sequence{end, std::nullopt};
  if (end == s.size()) return incomplete;
  const char final = s[end];
  const std::string_view params = s.substr(2, end - 2);
  Sequence sequence{end + 1, std::nullopt};
  if (!params.empty() && params[0] == '<') {
    if (final == 'M' || final == 'm') sequence.set(mouse_report(params.substr(1), final));
  } else if (!params.empty() && (params[0] == '?' || params[0] == '>')) {
    sequence.reply = reply(params, final);
  } else if (final == 'u') {  // the keyboard protocol: code[:shifted[:base]] ; modifiers[:event type]
    const auto f = fields(params);
    if (field(f, 1, 1, 1) != 3) {
      sequence.set(reported_key(field(f, 0, 0, 0), field(f, 0, 1, 0), field(f, 1, 0, 1), sequence.suspend));
    }
  } else if (final == '~' && numbers(params)[0] == 27) {  // modifyOtherKeys: 27 ; modifiers ; code
    const auto f = fields(params);
    sequence.set(reported_key(field(f, 2, 0, 0), 0, field(f, 1, 0, 1), sequence.suspend));
  } else if (final == '~') {
    sequence.set(tilde_key(numbers(params)[0]));
  } else if (final == 'Z') {
    sequence.set(extended(scan::shift_tab));
  } else {
    sequence.set(letter_key(final));
  }
  return sequence;
}

// `s` starts with "ESC P" (a device control string) or "ESC ]" (an operating system command), up to the string
// terminator ESC \ (or BEL, as some send, or an Esc alone: urxvt ends its answers so, and the next answer's Esc
// follows). The ones the host asks for are the terminal's name and version (XTVERSION), "DCS > | text ST", its
// cursor style (DECRQSS), "DCS 1 $ r Ps SP q ST", and the colours of its palette, "OSC 4 ; index ; rgb:r/g/b ST".
// `settled`: nothing more came, so an Esc last ends the string.
Sequence control_string(std::string_view s, bool settled) {
  std::size_t end = 2;
  while (end < s.size() && end < longest_sequence && s[end] != '\a' && s[end] != 0x1B) ++end;
  if (end >= longest_sequence) return Sequence{end, std::nullopt};
  if (end == s.size()) return incomplete;
  std::size_t terminator = 1;
  if (s[end] == 0x1B) {
    // An Esc: the next byte tells whether it ends the string (ESC \, or the next answer) or breaks it off.
    if (end + 1 == s.size() && !settled) return incomplete;
    if (end + 1 < s.size() && s[end + 1] == '\\') terminator = 2;
    if (end + 1 < s.size() && s[end + 1] != '\\' && s[end + 1] != 0x1B) return Sequence{end, std::nullopt};
  }
  Sequence sequence{end + terminator, std::nullopt};
  const std::string_view body = s.substr(2, end - 2);
  if (s[1] == 'P' && body.starts_with(">|"))
    sequence.reply = TerminalReply{TerminalReply::Kind::terminal_version, 0, std::string(body.substr(2))};
  // xterm long said 0 for a valid request here, the others 1.
  if (s[1] == 'P' && (body.starts_with("1$r") || body.starts_with("0$r")) && body.ends_with(" q") && body.size() > 5 &&
      std::all_of(body.begin() + 3, body.end() - 2, [](char c) { return c >= '0' && c <= '9'; }))
    sequence.reply = TerminalReply{TerminalReply::Kind::cursor_style, numbers(body.substr(3))[0], {}};
  if (s[1] == ']' && body.starts_with("4;")) {
    const std::string_view index = body.substr(2, body.find(';', 2) - 2);
    const bool digits = !index.empty() && index.size() <= 2 &&
                        std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int n = digits ? numbers(index)[0] : -1;
    if (n >= 0 && n < 16 && body.size() > 3 + index.size())
      sequence.reply =
          TerminalReply{TerminalReply::Kind::palette_colour, n, std::string(body.substr(3 + index.size()))};
  }
  return sequence;
}

// `s` starts with "ESC O".
Sequence single_shift(std::string_view s) {
  if (s.size() < 3) return incomplete;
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
      Sequence sequence = incomplete;
      if (rest.size() >= 2 && rest[1] == '[') {
        sequence = control_sequence(rest);
      } else if (rest.size() >= 2 && rest[1] == 'O') {
        sequence = single_shift(rest);
      } else if (rest.size() >= 2 && (rest[1] == 'P' || rest[1] == ']')) {
        sequence = control_string(rest, settled);
      } else if (rest.size() >= 2) {
        const std::optional<InputEvent> function = escape_function_key(rest[1]);
        sequence = function ? Sequence{2, function} : Sequence{1, key(27)};
      }
      if (sequence.length == 0) {
        if (!settled) break;
        sequence = Sequence{1, key(27)};  // nothing more came: it was the Esc key
      }
      if (sequence.has_event) out.events.push_back(sequence.event);
      if (sequence.reply) out.replies.push_back(*sequence.reply);
      out.suspend = out.suspend || sequence.suspend;
      i += sequence.length;
    } else if (b >= 0x80) {
      const std::size_t length = utf8_length(b);
      std::size_t end = i + 1;
      while (end < bytes.size() && end < i + length && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
      if (end == bytes.size() && end < i + length && !settled) break;
      i = end;  // characters beyond ASCII have no key here
    } else {
      if (b == 3) {
        out.events.push_back(InputEvent{InputEvent::Kind::quit, 0, 0, 0, 0, 0});
      } else if (b == 0x1A) {
        out.suspend = true;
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
