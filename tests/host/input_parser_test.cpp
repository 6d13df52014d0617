#include "host/terminal/input_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using console::InputEvent;
using host::terminal::parse_input;
using Kind = InputEvent::Kind;

InputEvent key(int code) { return InputEvent{Kind::key, static_cast<std::uint8_t>(code), 0, 0, 0, 0}; }
InputEvent ext(int scan) { return InputEvent{Kind::key, 0, static_cast<std::uint8_t>(scan), 0, 0, 0}; }
InputEvent pad(char c) { return InputEvent{Kind::keypad, static_cast<std::uint8_t>(c), 0, 0, 0, 0}; }
InputEvent mouse(int x, int y, int buttons) {
  return InputEvent{Kind::mouse,
                    0,
                    0,
                    static_cast<std::uint8_t>(buttons),
                    static_cast<std::uint16_t>(x),
                    static_cast<std::uint16_t>(y)};
}
const InputEvent quit{Kind::quit, 0, 0, 0, 0, 0};

std::string describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    out += "{kind " + std::to_string(static_cast<int>(e.kind)) + " code " + std::to_string(e.code) + " scan " +
           std::to_string(e.scan) + " buttons " + std::to_string(e.buttons) + " at " + std::to_string(e.x) + "," +
           std::to_string(e.y) + "} ";
  }
  return out;
}

bool same(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].code != b[i].code || a[i].scan != b[i].scan || a[i].buttons != b[i].buttons ||
        a[i].x != b[i].x || a[i].y != b[i].y) {
      return false;
    }
  }
  return true;
}

struct TestCase {
  std::string input;
  bool settled;
  std::vector<InputEvent> events;
  std::size_t used;
};

TEST(TerminalInput, SequencesToEvents) {
  const std::vector<TestCase> cases = {
      // plain keys
      {"aZ5 ~", false, {key('a'), key('Z'), key('5'), key(' '), key('~')}, 5},
      {"\r", false, {key(13)}, 1},
      {"\n", false, {key(13)}, 1},  // keypad Enter on some terminals
      {"\x7f\x08", false, {key(8), key(8)}, 2},
      {"\t", false, {key(9)}, 1},
      {"\x03", false, {quit}, 1},
      {"\x01", false, {key(1)}, 1},
      // Esc alone waits for the rest of a sequence, unless input has settled
      {"\x1b", false, {}, 0},
      {"\x1b", true, {key(27)}, 1},
      {"\x1b\x1b", true, {key(27), key(27)}, 2},
      {"\x1bx", false, {key(27), key('x')}, 2},
      // arrows, CSI and SS3, with and without modifiers
      {"\x1b[A\x1b[B\x1b[D\x1b[C", false, {ext(72), ext(80), ext(75), ext(77)}, 12},
      {"\x1bOA\x1bOB\x1bOD\x1bOC", false, {ext(72), ext(80), ext(75), ext(77)}, 12},
      {"\x1b[1;5A", false, {ext(72)}, 6},
      // editing keys in their several forms
      {"\x1b[H\x1b[F\x1bOH\x1bOF", false, {ext(71), ext(79), ext(71), ext(79)}, 12},
      {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", false, {ext(71), ext(79), ext(71), ext(79)}, 16},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", false, {ext(82), ext(83), ext(73), ext(81)}, 16},
      {"\x1b[Z", false, {ext(15)}, 3},
      // function keys: xterm SS3, vt220 tilde, Linux console, modified
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", false, {ext(59), ext(60), ext(61), ext(62)}, 12},
      {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", false, {ext(59), ext(60), ext(61), ext(62), ext(63)}, 25},
      {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", false, {ext(64), ext(65), ext(66), ext(67), ext(68)}, 25},
      {"\x1b[23~\x1b[24~", false, {ext(133), ext(134)}, 10},
      {"\x1b[[A\x1b[[E", false, {ext(59), ext(63)}, 8},
      {"\x1b[1;2P", false, {ext(59)}, 6},
      // application keypad, in case a terminal sends it anyway
      {"\x1bOp\x1bOy\x1bOn\x1bOM\x1bOk", false, {pad('0'), pad('9'), pad('.'), key(13), key('+')}, 15},
      // SGR mouse: press, drag, release, right button; wheel ignored
      {"\x1b[<0;1;1M", false, {mouse(0, 0, 1)}, 9},
      {"\x1b[<32;11;6M", false, {mouse(80, 40, 1)}, 11},
      {"\x1b[<0;11;6m", false, {mouse(80, 40, 0)}, 10},
      {"\x1b[<2;80;25M", false, {mouse(632, 192, 2)}, 11},
      {"\x1b[<35;5;5M", false, {mouse(32, 32, 0)}, 10},
      {"\x1b[<64;5;5M", false, {}, 10},
      {"\x1b[<0;200;90M", false, {mouse(639, 199, 1)}, 12},  // beyond 80x25: clamped
      // unknown sequences are swallowed whole
      {"\x1b[99~x", false, {key('x')}, 6},
      {"\x1b[?1;2cq", false, {key('q')}, 8},
      // non-ASCII characters are dropped, incomplete ones kept for the next read
      {"\xc3\xa9"
       "a\xe2\x82\xac",
       false,
       {key('a')},
       6},
      {"a\xe2\x82", false, {key('a')}, 1},
      {"\xff"
       "b",
       false,
       {key('b')},
       2},
      // incomplete sequences are kept for the next read
      {"q\x1b[", false, {key('q')}, 1},
      {"\x1b[1;5", false, {}, 0},
      {"\x1b[<0;12;", false, {}, 0},
      {"\x1bO", false, {}, 0},
      // ... until input has settled: then it was Esc and what followed
      {"\x1b[", true, {key(27), key('[')}, 2},
  };
  for (const TestCase& c : cases) {
    const host::terminal::ParsedInput parsed = parse_input(c.input, c.settled);
    EXPECT_TRUE(same(parsed.events, c.events)) << "input " << ::testing::PrintToString(c.input) << "\n got "
                                               << describe(parsed.events) << "\nwant " << describe(c.events);
    EXPECT_EQ(parsed.used, c.used) << "input " << ::testing::PrintToString(c.input);
  }
}

TEST(TerminalInput, SequenceSplitAcrossReadsGivesOneKey) {
  const std::string whole = "\x1b[15~\x1b[<0;3;4M";
  for (std::size_t cut = 1; cut < whole.size(); ++cut) {
    std::string pending = whole.substr(0, cut);
    const auto first = parse_input(pending, false);
    pending.erase(0, first.used);
    pending += whole.substr(cut);
    const auto second = parse_input(pending, false);
    std::vector<InputEvent> events = first.events;
    events.insert(events.end(), second.events.begin(), second.events.end());
    EXPECT_TRUE(same(events, {ext(63), mouse(16, 24, 1)})) << "cut at " << cut << ": " << describe(events);
  }
}

// A device control string broken off by an Esc: whether the Esc is the last byte read or not, and wherever it
// stands against the longest sequence taken whole, the bytes give the same keys whole and byte by byte.
TEST(TerminalInput, ControlStringBrokenOffGivesTheSameKeysByteByByte) {
  for (std::size_t at = 120; at <= host::terminal::longest_sequence + 2; ++at) {
    const std::string bytes = "\x1bP" + std::string(at - 2, 'x') + "\x1b" + std::string(1, '\0') + "a";
    const auto whole = parse_input(bytes, true);
    std::vector<InputEvent> events;
    std::string pending;
    for (char b : bytes) {
      pending += b;
      const auto part = parse_input(pending, false);
      events.insert(events.end(), part.events.begin(), part.events.end());
      pending.erase(0, part.used);
    }
    const auto last = parse_input(pending, true);
    events.insert(events.end(), last.events.begin(), last.events.end());
    EXPECT_TRUE(same(events, whole.events))
        << "Esc at " << at << ": " << describe(events) << " against " << describe(whole.events);
  }
}

}  // namespace

namespace {

// Whatever bytes arrive, nothing is lost for good: a settled parse consumes everything, and an unsettled one
// keeps back at most one unfinished sequence, which starts with Esc or a UTF-8 lead byte.
TEST(TerminalInput, ArbitraryBytesNeverStickInTheBuffer) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245U + 12345U;
    return seed >> 16;
  };
  const std::string alphabet = std::string("\x1b[O<;0123456789~ABCDHFPZMmpy\x7f\r\n\x03\xc3\xa9\xe2\x82", 36) + "a";
  for (int round = 0; round < 5000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(next() % 24);
    for (int i = 0; i < length; ++i) {
      bytes += (next() % 8 == 0) ? static_cast<char>(next() & 0xFF) : alphabet[next() % alphabet.size()];
    }
    EXPECT_EQ(parse_input(bytes, true).used, bytes.size()) << ::testing::PrintToString(bytes);
    const auto parsed = parse_input(bytes, false);
    ASSERT_LE(parsed.used, bytes.size());
    if (parsed.used < bytes.size()) {
      const auto first = static_cast<unsigned char>(bytes[parsed.used]);
      EXPECT_TRUE(first == 0x1B || first >= 0xC0) << ::testing::PrintToString(bytes);
      EXPECT_LE(bytes.size() - parsed.used, host::terminal::longest_sequence) << ::testing::PrintToString(bytes);
    }
  }
}

}  // namespace

namespace {

// Esc and a digit, '-' or '=' for the function keys terminals keep for themselves.
TEST(TerminalInput, EscapeThenDigitIsAFunctionKey) {
  const std::vector<TestCase> cases = {
      {"\x1b"
       "1",
       false,
       {ext(59)},
       2},
      {"\x1b"
       "9",
       false,
       {ext(67)},
       2},
      {"\x1b"
       "0",
       false,
       {ext(68)},
       2},
      {"\x1b-", false, {ext(133)}, 2},
      {"\x1b=", false, {ext(134)}, 2},
      {"\x1b"
       "22",
       false,
       {ext(60), key('2')},
       3},  // only the character right after the Esc
      {"\x1b\x1b"
       "7",
       false,
       {key(27), ext(65)},
       3},
      {"x\x1b"
       "5\x1b",
       false,
       {key('x'), ext(63)},
       3},                           // the second Esc still waits
      {"\x1b", true, {key(27)}, 1},  // nothing came after it: the Esc key
      {"\x1b"
       "a",
       false,
       {key(27), key('a')},
       2},  // not a digit: both as they are
      {"7", false, {key('7')}, 1},
  };
  for (const TestCase& c : cases) {
    const host::terminal::ParsedInput parsed = parse_input(c.input, c.settled);
    EXPECT_TRUE(same(parsed.events, c.events)) << "input " << ::testing::PrintToString(c.input) << "\n got "
                                               << describe(parsed.events) << "\nwant " << describe(c.events);
    EXPECT_EQ(parsed.used, c.used) << "input " << ::testing::PrintToString(c.input);
  }
}

}  // namespace

namespace {

struct ReportedCase {
  std::string input;
  std::vector<InputEvent> events;
  bool suspend;
};

// With the keyboard protocol on, keys come as the key and Shift (the terminal's own Caps Lock and Num Lock, 64
// and 128 in the modifiers, left out), the keypad apart from the main keys whatever the terminal's Num Lock
// says, and Esc as a sequence of its own (Esc and a digit then are two keys). xterm's modifyOtherKeys is read
// the same way.
TEST(TerminalInput, ReportedKeys) {
  const std::vector<ReportedCase> cases = {
      // letters: the key and Shift only
      {"\x1b[97u", {key('a')}, false},
      {"\x1b[97;2u", {key('A')}, false},
      {"\x1b[97;65u", {key('a')}, false},  // the user's Caps Lock on
      {"\x1b[97:65;66u", {key('A')}, false},
      {"\x1b[77;129u", {key('m')}, false},  // an upper-case code without Shift is the key itself
      // other characters: Shift gives the shifted key when the terminal tells it
      {"\x1b[49:33;2u\x1b[49;2u\x1b[32u", {key('!'), key('1'), key(' ')}, false},
      // Esc, Enter, Tab, Backspace
      {"\x1b[27u\x1b[50u", {key(27), key('2')}, false},
      {"\x1b[27u\x1b[13u\x1b[9u\x1b[9;2u\x1b[127u", {key(27), key(13), key(9), ext(15), key(8)}, false},
      // the keypad: digits with the terminal's Num Lock, its cursor keys without, and the rest
      {"\x1b[57400;129u\x1b[57408;129u\x1b[57399u\x1b[57409u", {pad('1'), pad('9'), pad('0'), pad('.')}, false},
      {"\x1b[57424u\x1b[57420u\x1b[57427u\x1b[57423u\x1b[57426u",
       {pad('1'), pad('2'), pad('5'), pad('7'), pad('.')},
       false},
      {"\x1b[57414u\x1b[57413u\x1b[57412u", {key(13), key('+'), key('-')}, false},
      // function keys and arrows keep their forms, with any modifiers
      {"\x1b[P\x1b[1;129Q\x1b[13~\x1b[21~\x1b[23;65~\x1b[24~",
       {ext(59), ext(60), ext(61), ext(68), ext(133), ext(134)},
       false},
      {"\x1b[1;129A\x1b[B", {ext(72), ext(80)}, false},
      // Ctrl: C quits, Z suspends, other letters give their control codes
      {"\x1b[99;5u", {quit}, false},
      {"\x1b[122;5u", {}, true},
      {"\x1b[97;5u", {key(1)}, false},
      // releases and the modifier keys on their own give nothing
      {"\x1b[97;1:3u\x1b[57441;2u\x1b[57358;65u", {}, false},
      // modifyOtherKeys
      {"\x1b[27;2;65~\x1b[27;5;99~", {key('A'), quit}, false},
      {"\x1b[27;5;122~", {}, true},
  };
  for (const ReportedCase& c : cases) {
    const host::terminal::ParsedInput parsed = parse_input(c.input, false);
    EXPECT_TRUE(same(parsed.events, c.events)) << "input " << ::testing::PrintToString(c.input) << "\n got "
                                               << describe(parsed.events) << "\nwant " << describe(c.events);
    EXPECT_EQ(parsed.suspend, c.suspend) << ::testing::PrintToString(c.input);
    EXPECT_EQ(parsed.used, c.input.size()) << ::testing::PrintToString(c.input);
  }
}

TEST(TerminalInput, CtrlZSuspendsInPlainMode) {
  const auto parsed = parse_input("a\x1a", false);
  EXPECT_TRUE(parsed.suspend);
  EXPECT_TRUE(same(parsed.events, {key('a')})) << describe(parsed.events);
}

// The answers to the start-up queries are picked out from among the keys.
TEST(TerminalInput, AnswersToQueries) {
  using Reply = host::terminal::TerminalReply;
  // xterm's name and version (ended by ST, and by BEL as some terminals do), its answer to the device attributes.
  const auto parsed = parse_input(
      "\x1bP>|XTerm(379)\x1b\\\x1b[?9ux\x1bP>|kitty(0.26.5)\a\x1b[>4;2m\x1b[>4m\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
      false);
  EXPECT_TRUE(same(parsed.events, {key('x')})) << describe(parsed.events);
  ASSERT_EQ(parsed.replies.size(), 6U);
  EXPECT_EQ(parsed.replies[0].text, "XTerm(379)");
  EXPECT_EQ(parsed.replies[2].text, "kitty(0.26.5)");
  const std::vector<std::pair<Reply::Kind, int>> want = {
      {Reply::Kind::terminal_version, 0},  {Reply::Kind::keyboard_protocol, 9}, {Reply::Kind::terminal_version, 0},
      {Reply::Kind::modify_other_keys, 2}, {Reply::Kind::modify_other_keys, 0}, {Reply::Kind::device_attributes, 0}};
  // Cut short, the string waits for its end; nothing more came: Esc, then the letters as keys.
  EXPECT_EQ(parse_input("\x1bP>|XTe", false).used, 0U);
  EXPECT_TRUE(same(parse_input("\x1bPq", true).events, {key(27), key('P'), key('q')}));
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(parsed.replies[i].kind, want[i].first) << i;
    EXPECT_EQ(parsed.replies[i].value, want[i].second) << i;
  }
}

// Each terminal's answers to the start-up queries, in the forms they are documented to take (urxvt ends its
// palette answers with an Esc alone; st with BEL; xterm and kitty with ST; DECRQSS answered by xterm and kitty):
// never a key, whether read at once or a byte at a time, and every answer that was asked for.
TEST(TerminalInput, RecordedAnswersOfTerminalsGiveNoKeys) {
  using Reply = host::terminal::TerminalReply;
  auto palette = [](const char* terminator, bool short_form) {
    std::string out;
    for (int i = 0; i < 16; ++i)
      out += "\x1b]4;" + std::to_string(i) + (short_form ? ";rgb:aa/55/00" : ";rgb:aaaa/5555/0000") + terminator;
    return out;
  };
  struct Case {
    const char* name;
    std::string answers;
    int versions, protocols, colours, styles;
  };
  const Case cases[] = {
      {"xterm",
       "\x1bP>|XTerm(379)\x1b\\" + palette("\x1b\\", false) + "\x1bP1$r2 q\x1b\\" +
           "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c\x1b[>4;0m\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
       1, 0, 16, 1},
      {"kitty", "\x1bP>|kitty(0.26.5)\x1b\\\x1b[?0u" + palette("\x1b\\", true) + "\x1bP1$r1 q\x1b\\\x1b[?62;c", 1, 1,
       16, 1},
      {"st", palette("\a", false) + "\x1b[?6c", 0, 0, 16, 0},
      {"urxvt", palette("\x1b", false) + "\x1b[?1;2c", 0, 0, 16, 0},
  };
  for (const Case& c : cases) {
    auto count = [](const std::vector<Reply>& replies, Reply::Kind kind) {
      return std::count_if(replies.begin(), replies.end(), [&](const Reply& r) { return r.kind == kind; });
    };
    const auto whole = parse_input(c.answers, false);
    EXPECT_TRUE(whole.events.empty()) << c.name << ": " << describe(whole.events);
    EXPECT_EQ(whole.used, c.answers.size()) << c.name;
    EXPECT_EQ(count(whole.replies, Reply::Kind::terminal_version), c.versions) << c.name;
    EXPECT_EQ(count(whole.replies, Reply::Kind::keyboard_protocol), c.protocols) << c.name;
    EXPECT_EQ(count(whole.replies, Reply::Kind::palette_colour), c.colours) << c.name;
    EXPECT_EQ(count(whole.replies, Reply::Kind::cursor_style), c.styles) << c.name;
    EXPECT_GE(count(whole.replies, Reply::Kind::device_attributes), 1) << c.name;
    std::vector<InputEvent> events;
    std::size_t replies = 0;
    std::string pending;
    for (const char b : c.answers) {
      pending += b;
      const auto part = parse_input(pending, false);
      events.insert(events.end(), part.events.begin(), part.events.end());
      replies += part.replies.size();
      pending.erase(0, part.used);
    }
    EXPECT_TRUE(events.empty()) << c.name << " byte by byte: " << describe(events);
    EXPECT_EQ(replies, whole.replies.size()) << c.name << " byte by byte";
  }
  // urxvt's last answer with nothing after it, once nothing more comes; the style as told.
  const auto alone = parse_input("\x1b]4;3;rgb:aaaa/5555/0000\x1b", true);
  EXPECT_TRUE(alone.events.empty()) << describe(alone.events);
  ASSERT_EQ(alone.replies.size(), 1U);
  EXPECT_EQ(alone.replies[0].text, "rgb:aaaa/5555/0000");
  const auto style = parse_input("\x1bP1$r4 q\x1b\\\x1bP0$r q\x1b\\", false);
  ASSERT_EQ(style.replies.size(), 1U) << "a request the terminal did not take is no style";
  EXPECT_EQ(style.replies[0].value, 4);
}

// The palette's colours (OSC 4) come as strings; other strings, and entries beyond the 16, are dropped whole.
TEST(TerminalInput, PaletteAnswers) {
  const auto parsed = parse_input(
      "\x1b]4;15;rgb:ffff/ffff/ffff\x1b\\\x1b]4;0;rgb:00/00/00\ay\x1b]4;200;rgb:0/0/0\a\x1b]11;rgb:0/0/0\a"
      "\x1b]4;;rgb:0/0/0\a\x1b]4;7\a",
      false);
  EXPECT_TRUE(same(parsed.events, {key('y')})) << describe(parsed.events);
  ASSERT_EQ(parsed.replies.size(), 2U);
  EXPECT_EQ(parsed.replies[0].kind, host::terminal::TerminalReply::Kind::palette_colour);
  EXPECT_EQ(parsed.replies[0].value, 15);
  EXPECT_EQ(parsed.replies[0].text, "rgb:ffff/ffff/ffff");
  EXPECT_EQ(parsed.replies[1].value, 0);
  EXPECT_EQ(parsed.replies[1].text, "rgb:00/00/00");
  EXPECT_EQ(parse_input("\x1b]4;1;rgb:cd", false).used, 0U) << "cut short, it waits for its end";
}

}  // namespace
