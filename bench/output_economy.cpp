// Bytes the terminal host writes for a whole walk through the tutorial, against
// ncurses drawing the same screens.
//
// Ours: the real vesktut under the terminal host in an 80x25 pseudo-terminal
// (TERM=xterm-256color with XTERM_VERSION set, so it may repeat characters as a real
// xterm does; 24-bit or 256 colours), walked through the whole road of the
// end-to-end walk (169 keys, title to closing screen through all four sections), each
// key typed a reading time (1 s, or what the command line says) after its screen is
// there in the video memory. Every byte the host writes is counted, from its first
// to the write that leaves the screen (that write, the terminal put back, is not),
// and split by kind: text (characters and their repeats), colour (SGR), cursor moves
// (CUP, CHA, VPA, relative moves, CR, LF, BS), line operations (erasures, line and
// character insert and delete) and the rest (modes, the cursor's shape, the title,
// the bell, the start-up queries).
//
// The terminal answers the host's palette queries with xterm's 16 colours, as a real
// xterm does (XTerm(379) answers them so), and no other query, as before.
//
// ncurses: what the host wrote is read in bursts (a write ends where 2 ms pass with
// nothing more), and after each burst a model of the terminal reads back what the
// terminal shows: every cell's character and colours and the cursor (a cell written
// in one of the 16 colours in the colour that entry shows, for ncurses' 24-bit
// colours; for its 256 colours the entry's number). An ncurses
// program (TERM=xterm-direct or xterm-256color) is given exactly those cells, cell by
// cell, and draws them into a file, with its best settings: insert/delete line and
// character (idlok, idcok), back-colour erase and repeat from its terminfo, colour
// pairs made on demand, the cursor left where it lands while hidden (leaveok). A bell
// the host wrote is an ncurses beep(). Its start-up (newterm) counts, as ours does.
//
// One frame by hand (256 colours): at an ENTER prompt in the first keys the clock line's
// second turns to 1. Ours writes "\b1" (2 bytes: a backspace, the digit); the model
// shows that one cell changed, and ncurses writes "\b\e[38;5;63m\e[48;5;16m1\e[39;49m
// \e(B\e[m" (36 bytes: the same backspace, the cell's colours again, the digit, and the
// default colours and attributes, which it puts back at the end of every refresh).
// VESK_BENCH_DUMP=N prints burst N of both (by default the first clock tick).
//
// Usage: output_economy [reading seconds ...], default 1
//        VESK_BENCH_KEYS=N: only the road's first N keys (then the walk does not end by itself)
//        VESK_BENCH_LIST=F: every burst, ours and ncurses', one a line (number, both sizes, both
//        printed), into F-24bit and F-256
#include <curses.h>
#include <sys/stat.h>

#include <clocale>
#include <cwchar>
#include <map>

#include "bench_support.h"
#include "support/walk/whole_road.h"

namespace {

using namespace bench;

// One cell as the terminal model reads it back.
struct Cell {
  std::string text = " ";
  std::uint32_t fg = TerminalModel::default_colour, bg = TerminalModel::default_colour;
  bool operator==(const Cell&) const = default;
};
using Cells = std::vector<Cell>;  // 80x25, row by row

// What the terminal shows after one burst of the host's output.
struct Shown {
  Cells cells;
  bool cursor_shown = false;
  int cursor_row = 0, cursor_col = 0;
  int bells = 0;  // bells in the burst
};

// xterm's 16 colours by default, as XTerm(379) answers the palette query (OSC 4).
constexpr std::array<std::uint32_t, 16> xterm_palette = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                                         0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                         0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// With `direct` colours a cell written in one of the 16 shows that entry's colour: ncurses, which has only
// 24-bit colours then, is given the colour.
Shown read_back(const TerminalModel& term, int bells, bool direct) {
  Shown shown{Cells(console::text_rows * console::text_cols), term.cursor_shown(), term.cursor_row(), term.cursor_col(),
              bells};
  auto colour = [&](std::uint32_t value) {
    const bool ansi = (value & TerminalModel::indexed) != 0 && (value & 0xFF) < 16;
    return direct && ansi ? xterm_palette[value & 0xFF] : value;
  };
  for (int r = 0; r < console::text_rows; ++r)
    for (int c = 0; c < console::text_cols; ++c)
      shown.cells[r * console::text_cols + c] = Cell{term.at(r, c), colour(term.fg(r, c)), colour(term.bg(r, c))};
  return shown;
}

// Our bytes by kind.
struct Kinds {
  std::size_t text = 0, colour = 0, moves = 0, lines = 0, other = 0;
  std::size_t total() const { return text + colour + moves + lines + other; }
};

// Splits the host's output by kind as it comes (a sequence may span two bursts).
class KindCounter {
 public:
  void feed(const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) byte(static_cast<unsigned char>(data[i]));
  }
  Kinds kinds;

 private:
  void byte(unsigned char b) {
    if (!sequence_.empty()) {
      sequence_ += static_cast<char>(b);
      const bool osc = sequence_[1] == ']';
      const bool ended = osc ? (b == '\a' || (b == '\\' && sequence_[sequence_.size() - 2] == '\x1b'))
                         : sequence_.size() == 2 ? b != '['
                                                 : (b >= 0x40 && b <= 0x7e);
      if (ended) finish();
      return;
    }
    if (b == 0x1b) {
      sequence_ = "\x1b";
    } else if (b == '\r' || b == '\n' || b == '\b') {
      ++kinds.moves;
    } else if (b >= 0x20) {
      ++kinds.text;
    } else {
      ++kinds.other;  // the bell
    }
  }
  void finish() {
    const char final = sequence_.back();
    const bool csi = sequence_[1] == '[';
    const bool private_mode =
        csi && sequence_.size() > 2 &&
        (sequence_[2] == '?' || sequence_[2] == '>' || sequence_[2] == '<' || sequence_[sequence_.size() - 2] == ' ');
    std::size_t* kind = &kinds.other;
    if (csi && !private_mode) {
      if (final == 'm')
        kind = &kinds.colour;
      else if (final == 'b')
        kind = &kinds.text;
      else if (std::strchr("HfABCDGd", final) != nullptr)
        kind = &kinds.moves;
      else if (std::strchr("JKXLM@P", final) != nullptr)
        kind = &kinds.lines;
    }
    *kind += sequence_.size();
    sequence_.clear();
  }
  std::string sequence_;
};

// ncurses drawing what the terminal model shows.
class Curses {
 public:
  Curses(const char* term, bool direct) : direct_(direct) {
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    screen_ = newterm(term, out_, in_);
    if (screen_ == nullptr) return;
    set_term(screen_);
    start_color();
    use_default_colors();
    nonl();
    raw();
    noecho();
    idlok(stdscr, TRUE);
    idcok(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    drawn_.assign(console::text_rows * console::text_cols, Cell{"?"});
  }
  ~Curses() {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    if (out_ != nullptr) std::fclose(out_);
    if (in_ != nullptr) std::fclose(in_);
  }
  bool ok() const { return screen_ != nullptr; }

  // Draws what the terminal shows; returns the bytes that took.
  long draw(const Shown& shown) {
    const long before = size();
    for (int i = 0; i < console::text_rows * console::text_cols; ++i) {
      const Cell& want = shown.cells[static_cast<std::size_t>(i)];
      if (drawn_[static_cast<std::size_t>(i)] == want) continue;
      drawn_[static_cast<std::size_t>(i)] = want;
      wchar_t wide[2] = {L' ', 0};
      std::mbstate_t state{};
      std::mbrtowc(&wide[0], want.text.data(), want.text.size(), &state);
      int pair = pair_of(want.fg, want.bg);
      cchar_t cell;
      setcchar(&cell, wide, A_NORMAL, 0, &pair);
      mvwadd_wch(stdscr, i / console::text_cols, i % console::text_cols, &cell);
    }
    leaveok(stdscr, shown.cursor_shown ? FALSE : TRUE);
    if (shown.cursor_shown) wmove(stdscr, shown.cursor_row, shown.cursor_col);
    curs_set(shown.cursor_shown ? 1 : 0);
    wnoutrefresh(stdscr);
    doupdate();
    for (int i = 0; i < shown.bells; ++i) beep();
    std::fflush(out_);
    return size() - before;
  }
  long written() const { return size(); }
  std::string tail(long n) const {
    std::string text(static_cast<std::size_t>(n), '\0');
    [[maybe_unused]] const ssize_t got = pread(fileno(out_), text.data(), text.size(), size() - n);
    return text;
  }

 private:
  long size() const {
    struct stat info {};
    return fstat(fileno(out_), &info) == 0 ? static_cast<long>(info.st_size) : 0;
  }
  int colour(std::uint32_t value) const {
    if (value == TerminalModel::default_colour) return -1;
    if (value & TerminalModel::indexed) return static_cast<int>(value & 0xFF);
    return direct_ ? static_cast<int>(value) : 0;
  }
  int pair_of(std::uint32_t fg, std::uint32_t bg) {
    const auto key = std::make_pair(fg, bg);
    if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    const int pair = static_cast<int>(pairs_.size()) + 1;
    init_extended_pair(pair, colour(fg), colour(bg));
    pairs_.emplace(key, pair);
    return pair;
  }

  bool direct_;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> pairs_;
  Cells drawn_;
};

std::string printable(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\x1b')
      out += "\\e";
    else if (c == '\b')
      out += "\\b";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// The host's output read in bursts, each read back from the terminal model as it ends.
class Recorder {
 public:
  Recorder(Hosted& run, bool direct) : run_(run), direct_(direct) {}

  // Reads for up to `ms`, or until `done` holds; false once the host has left the screen.
  bool pump(double ms, const std::function<bool()>& done = {}) {
    const Steady::time_point end = Steady::now() + std::chrono::microseconds(static_cast<long long>(ms * 1000));
    char buffer[65536];
    while (!left_) {
      const Steady::time_point now = Steady::now();
      if (now >= end && burst_.empty()) return true;
      const int wait =
          burst_.empty()
              ? std::min(20, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count()))
              : 2;
      pollfd fd{run_.master, POLLIN, 0};
      if (poll(&fd, 1, wait) > 0) {
        const ssize_t n = read(run_.master, buffer, sizeof buffer);
        if (n <= 0) return false;
        burst_.append(buffer, static_cast<std::size_t>(n));
        answer_palette_queries();
        continue;
      }
      if (!burst_.empty()) finish_burst();
      if (done && done()) return true;
    }
    return false;
  }

  // Waits until the video memory shows `screen` on `rows`. A screen that comes otherwise (where it depends on
  // the time of day) is given up once those rows have stood still for 8 s, longer than any of the lessons'
  // pauses: false then, and after a minute.
  bool wait_for(const Screen& screen, const std::vector<int>& rows) {
    auto shown = [&] {
      std::string codes;
      if (const console::VideoMemory* v = run_.video())
        for (int r : rows)
          for (const console::Cell& cell : v->cells[r]) codes += static_cast<char>(cell.code);
      return codes;
    };
    auto there = [&] {
      const console::VideoMemory* v = run_.video();
      return v != nullptr &&
             std::all_of(rows.begin(), rows.end(), [&](int r) { return screen.row_text_equals(*v, r); });
    };
    const Steady::time_point limit = Steady::now() + std::chrono::seconds(60);
    std::string last = shown();
    Steady::time_point still_since = Steady::now();
    while (!there() && Steady::now() < limit) {
      if (!pump(20)) return false;
      if (std::string now = shown(); now != last) {
        last = std::move(now);
        still_since = Steady::now();
      } else if (Steady::now() - still_since > std::chrono::seconds(8)) {
        break;
      }
    }
    return there();
  }

  bool gone() const { return left_; }
  std::vector<std::string> bursts;  // ours, as read
  std::vector<Shown> shown;         // what the terminal showed after each
  KindCounter kinds;

 private:
  void finish_burst() {
    if (burst_.find("\x1b[?1049l") != std::string::npos) {
      left_ = true;  // the terminal put back: the walk is over
      return;
    }
    model_.feed(burst_);
    kinds.feed(burst_.data(), burst_.size());
    shown.push_back(read_back(model_, static_cast<int>(std::count(burst_.begin(), burst_.end(), '\a')), direct_));
    bursts.push_back(std::move(burst_));
    burst_.clear();
    scanned_ = 0;
  }

  // The terminal answers the host's palette queries as xterm does (it answers no other query, as before).
  void answer_palette_queries() {
    for (;;) {
      const std::size_t at = burst_.find("\x1b]4;", scanned_);
      const std::size_t end = at == std::string::npos ? at : burst_.find("\x1b\\", at);
      if (end == std::string::npos) return;
      scanned_ = end + 2;
      const std::string body = burst_.substr(at + 4, end - at - 4);  // "index;?"
      if (!body.ends_with(";?")) continue;
      const int index = std::atoi(body.c_str());
      if (index < 0 || index >= 16) continue;
      const std::uint32_t rgb = xterm_palette[static_cast<std::size_t>(index)];
      char answer[48];
      std::snprintf(answer, sizeof answer, "\x1b]4;%d;rgb:%02x%02x/%02x%02x/%02x%02x\x1b\\", index, rgb >> 16,
                    rgb >> 16, rgb >> 8 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, rgb & 0xFF);
      [[maybe_unused]] const ssize_t n = write(run_.master, answer, std::strlen(answer));
    }
  }

  Hosted& run_;
  bool direct_;
  std::string burst_;
  std::size_t scanned_ = 0;  // burst_ is searched for palette queries from here
  bool left_ = false;
  TerminalModel model_;
};

// The whole road of the end-to-end walk, as the pseudo-terminal takes its keys.
std::vector<Key> whole_road(std::time_t start) {
  std::vector<Key> road;
  for (const testing_support::RoadKey& k : testing_support::whole_road(testing_support::archive_time_for(start))) {
    if (k.pad != 0)
      road.push_back(pad_key(k.pad));
    else if (k.dos == down.dos)
      road.push_back(down);
    else
      road.push_back(typed(k.dos[0]));
  }
  return road;
}

// Where the video memory is not the screen the road expects before key `key` (0-based).
void print_difference(const Screen& want, const std::vector<int>& rows, const console::VideoMemory* vm,
                      std::size_t key) {
  std::printf("  the screen before key %zu came otherwise than on the road; the key was typed all the same\n", key + 1);
  if (vm == nullptr) return;
  for (int r : rows) {
    if (want.row_text_equals(*vm, r)) continue;
    std::string wanted, shown;
    for (int c = 0; c < console::text_cols; ++c) {
      wanted += console::cp437_to_utf8(want.cells[r][c].code ? want.cells[r][c].code : ' ');
      shown += console::cp437_to_utf8(vm->cells[r][c].code ? vm->cells[r][c].code : ' ');
    }
    std::printf("  row %2d wanted \"%s\"\n         shown  \"%s\"\n", r + 1, wanted.c_str(), shown.c_str());
  }
}

struct Depth {
  const char* name;
  const char* colours;  // VESK_COLOURS
  const char* curses_term;
  bool direct;
};

void walk(const Depth& depth, double reading) {
  const Road road = plan_road(whole_road(std::time(nullptr)));
  Hosted run(built_program("vesktut"), {{"VESK_DISPLAY", "terminal"},
                                        {"DISPLAY", ""},
                                        {"WAYLAND_DISPLAY", ""},
                                        {"XTERM_VERSION", "XTerm(390)"},
                                        {"VESK_COLOURS", depth.colours}});
  Recorder recorder(run, depth.direct);
  const Steady::time_point began = Steady::now();
  std::size_t typed = 0;
  // VESK_BENCH_KEYS: only the road's first keys, for a quick look.
  const std::size_t keys =
      std::getenv("VESK_BENCH_KEYS") ? std::strtoul(std::getenv("VESK_BENCH_KEYS"), nullptr, 10) : road.keys.size();
  for (; typed < std::min(keys, road.keys.size()); ++typed) {
    // A screen may differ from the road's where it depends on the time of day (the hourly groups
    // of a report's remarks): once it stands still the key is typed all the same.
    if (!recorder.wait_for(road.screens[typed], road.rows[typed])) {
      if (recorder.gone()) break;
      print_difference(road.screens[typed], road.rows[typed], run.video(), typed);
    }
    recorder.pump(reading * 1000);
    run.type(road.keys[typed]);
  }
  // The closing screen ends the program, and the host leaves the screen.
  recorder.pump(typed == road.keys.size() ? 60000 : reading * 1000, [] { return false; });
  const double walked = std::chrono::duration<double>(Steady::now() - began).count();

  Curses curses(depth.curses_term, depth.direct);
  if (!curses.ok()) {
    std::printf("%s: ncurses cannot start with TERM=%s (is its terminfo entry installed?)\n", depth.name,
                depth.curses_term);
    return;
  }
  // The burst shown byte by byte: VESK_BENCH_DUMP's, else the first clock tick (a backspace and a digit).
  long dump = -1;
  if (const char* n = std::getenv("VESK_BENCH_DUMP")) {
    dump = std::atol(n);
  } else {
    const auto tick = std::find_if(recorder.bursts.begin(), recorder.bursts.end(), [](const std::string& b) {
      return b.size() == 2 && b[0] == '\b' && std::isdigit(b[1]);
    });
    dump = tick - recorder.bursts.begin();
  }
  std::FILE* list = std::getenv("VESK_BENCH_LIST")
                        ? std::fopen((std::string(std::getenv("VESK_BENCH_LIST")) + "-" + depth.colours).c_str(), "w")
                        : nullptr;
  std::size_t ours = 0, small_ours = 0, small_count = 0;
  std::vector<std::pair<long, std::size_t>> more;  // bytes ours wrote more than ncurses, by burst
  long small_theirs = 0;
  for (std::size_t i = 0; i < recorder.bursts.size(); ++i) {
    const long theirs = curses.draw(recorder.shown[i]);
    const std::size_t mine = recorder.bursts[i].size();
    ours += mine;
    more.emplace_back(static_cast<long>(mine) - theirs, i);
    if (mine < 1000 && theirs < 1000) small_ours += mine, small_theirs += theirs, ++small_count;
    if (list)
      std::fprintf(list, "%zu\t%zu\t%ld\t%s\t%s\n", i, mine, theirs, printable(recorder.bursts[i]).c_str(),
                   printable(curses.tail(theirs)).c_str());
    if (static_cast<long>(i) == dump)
      std::printf("  burst %zu: ours \"%s\"\n  ncurses \"%s\"\n", i, printable(recorder.bursts[i]).c_str(),
                  printable(curses.tail(theirs)).c_str());
  }
  if (list) std::fclose(list);
  const long theirs = curses.written();
  // Where ours writes most more than ncurses: the bursts to look at next.
  std::sort(more.begin(), more.end(), std::greater<>());
  for (std::size_t i = 0; i < std::min<std::size_t>(5, more.size()) && more[i].first > 0; ++i)
    std::printf("  burst %5zu: ours %ld bytes more than ncurses\n", more[i].second, more[i].first);
  const bool whole = typed == road.keys.size() && recorder.gone();
  std::printf("%s, %g s a screen: %zu bursts over %zu keys in %.0f s%s; ours %zu bytes, ncurses %ld (TERM=%s)\n",
              depth.name, reading, recorder.bursts.size(), road.keys.size(), walked,
              whole ? "" : (" (the walk stopped after " + std::to_string(typed) + " keys, or did not end)").c_str(),
              ours, theirs, depth.curses_term);
  std::printf("  bursts under 1000 bytes: %zu, ours %zu, ncurses %ld (%.3f)\n", small_count, small_ours, small_theirs,
              static_cast<double>(small_ours) / static_cast<double>(std::max(1L, small_theirs)));
  const Kinds& k = recorder.kinds.kinds;
  std::printf("  ours by kind: text %zu, colour %zu, cursor moves %zu, line operations %zu, other %zu\n", k.text,
              k.colour, k.moves, k.lines, k.other);
  const double ratio = static_cast<double>(ours) / static_cast<double>(std::max(1L, theirs));
  char goal[96];
  std::snprintf(goal, sizeof goal, "terminal output, ours / ncurses, %s, %g s a screen", depth.name, reading);
  result_line(goal, "0.45", ratio, "", whole && ratio <= 0.45);
  char split[160];
  std::snprintf(split, sizeof split, "text %zu, colour %zu, cursor moves %zu, line operations %zu, other %zu bytes",
                k.text, k.colour, k.moves, k.lines, k.other);
  report_line((std::string("terminal output by kind, ") + depth.name + ", " + std::to_string(reading).substr(0, 3) +
               " s a screen")
                  .c_str(),
              split);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  setenv("LINES", "25", 1);  // a file has no size: the 80x25 screen
  setenv("COLUMNS", "80", 1);
  if (access(built_program("vesktut").c_str(), X_OK) != 0) {
    std::printf("output_economy: %s not built, nothing measured\n", built_program("vesktut").c_str());
    return 0;
  }
  std::vector<double> readings;
  for (int i = 1; i < argc; ++i) readings.push_back(std::atof(argv[i]));
  if (readings.empty()) readings = {1};
  const Depth depths[] = {{"24-bit", "24bit", "xterm-direct", true}, {"256 colours", "256", "xterm-256color", false}};
  // Each walk takes minutes in real time: they go side by side, each in a process of its own, and
  // print one after the other.
  std::vector<std::pair<pid_t, std::FILE*>> walks;
  std::fflush(stdout);
  for (double reading : readings) {
    for (const Depth& depth : depths) {
      std::FILE* out = std::tmpfile();
      const pid_t child = fork();
      if (child == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        walk(depth, reading);
        std::fflush(stdout);
        _exit(0);
      }
      walks.emplace_back(child, out);
    }
  }
  for (auto& [child, out] : walks) {
    waitpid(child, nullptr, 0);
    std::rewind(out);
    char line[4096];
    while (std::fgets(line, sizeof line, out) != nullptr) std::fputs(line, stdout);
    std::fclose(out);
  }
  return 0;
}
