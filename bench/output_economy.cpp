// Bytes the terminal host writes for a whole walk through the tutorial, against
// ncurses drawing the same screens.
//
// The walk (title to closing screen through all four sections, as the end-to-end
// walk types it) runs on the scripted device; at every present() the video memory
// goes through the terminal renderer, and what the renderer's output shows (read
// back by a model of the terminal: characters, colours, cursor) is drawn with
// ncurses into a file. ncurses gets its best: insert/delete line and character,
// and colour pairs made on demand, so both draw exactly the same cells.
// Blinking is held in its on phase for both.
//
// Usage: output_economy [reading seconds, default 60]
#include <curses.h>
#include <sys/stat.h>

#include <clocale>
#include <cwchar>
#include <map>

#include "bench_support.h"
#include "host/terminal/renderer.h"

namespace {

using namespace bench;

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
    nonl();
    raw();
    noecho();
    idlok(stdscr, TRUE);
    idcok(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    doupdate();
    std::fflush(out_);
    base_ = size();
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
  int colours() const { return COLORS; }
  int pairs() const { return COLOR_PAIRS; }

  void draw(const TerminalModel& term) {
    for (int r = 0; r < console::text_rows; ++r) {
      for (int c = 0; c < console::text_cols; ++c) {
        const Drawn want{term.at(r, c), term.fg(r, c), term.bg(r, c)};
        if (drawn_[r][c] == want) continue;
        drawn_[r][c] = want;
        wchar_t wide[2] = {L' ', 0};
        std::mbstate_t state{};
        std::mbrtowc(&wide[0], want.text.data(), want.text.size(), &state);
        int pair = pair_of(want.fg, want.bg);
        cchar_t cell;
        setcchar(&cell, wide, A_NORMAL, 0, &pair);
        mvwadd_wch(stdscr, r, c, &cell);
      }
    }
    if (term.cursor_shown()) {
      leaveok(stdscr, FALSE);
      wmove(stdscr, term.cursor_row(), std::min(term.cursor_col(), console::text_cols - 1));
      curs_set(1);
    } else {
      leaveok(stdscr, TRUE);
      curs_set(0);
    }
    wnoutrefresh(stdscr);
    doupdate();
    std::fflush(out_);
  }

  long written() const { return size() - base_; }
  std::string tail(long n) const {
    std::string text(static_cast<std::size_t>(n), '\0');
    const long end = size();
    [[maybe_unused]] const ssize_t got = pread(fileno(out_), text.data(), text.size(), end - n);
    return text;
  }

 private:
  struct Drawn {
    std::string text = "?";
    std::uint32_t fg = 0xFFFFFFFF, bg = 0xFFFFFFFF;
    bool operator==(const Drawn&) const = default;
  };
  long size() const {
    struct stat info {};
    return fstat(fileno(out_), &info) == 0 ? static_cast<long>(info.st_size) : 0;
  }
  int colour(std::uint32_t value) const {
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
  long base_ = 0;
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> pairs_;
  std::array<std::array<Drawn, console::text_cols>, console::text_rows> drawn_{};
};

std::string printable(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += c == '\x1b' ? std::string("\\e") : std::string(1, c);
  return out;
}

struct Frame {
  int index;
  std::size_t ours;
  long theirs;
};

// Replays every presented frame through the renderer and ncurses as the walk goes.
class ReplayDevice : public testing_support::ScriptedDevice {
 public:
  ReplayDevice(console::TimePoint start, host::terminal::ColourDepth depth, const char* term)
      : ScriptedDevice(start), renderer_(depth), curses_(term, depth == host::terminal::ColourDepth::rgb24) {}
  bool ok() const { return curses_.ok(); }
  void present() override {
    ScriptedDevice::present();
    const std::string out = renderer_.update(video(), true);
    ours += out.size();
    model_.feed(out.data(), out.size());
    const long before = curses_.written();
    curses_.draw(model_);
    if (dump_ == static_cast<int>(frames.size())) {
      std::fprintf(stderr, "ours: %s\nncurses: %s\n", printable(out).c_str(),
                   printable(curses_.tail(curses_.written() - before)).c_str());
    }
    frames.push_back(Frame{static_cast<int>(frames.size()), out.size(), curses_.written() - before});
  }
  std::optional<console::InputEvent> take_event() override {
    auto event = ScriptedDevice::take_event();
    if (event) ++taken;
    return event;
  }
  std::size_t ours = 0;
  std::size_t taken = 0;
  int dump_ = std::getenv("VESK_BENCH_DUMP") ? std::atoi(std::getenv("VESK_BENCH_DUMP")) : -1;
  std::vector<Frame> frames;
  long theirs() const { return curses_.written(); }
  int colours() const { return curses_.colours(); }

 private:
  host::terminal::Renderer renderer_;
  TerminalModel model_;
  Curses curses_;
};

// The whole road of the end-to-end walk: section 1 (with the sensor browser), then sections 2, 3
// and 4 each left by "C", the closing screen by "E" and any key.
std::vector<Key> whole_road(const std::string& archive_time) {
  auto enters = [](int n) { return std::vector<Key>(static_cast<std::size_t>(n), enter); };
  const std::vector<Key> escape{Key{"\x1b", "\x1b", false}};
  const std::vector<Key> section1 = keys_of("1") + enters(1) + keys_of("s") + std::vector<Key>{down, down} + escape +
                                    enters(1) + keys_of("x") + enters(4);
  const std::vector<Key> section2 =
      enters(1 + 4 + 8) + pads_of("1") + keys_of("ab") + enters(1) + keys_of("tolm") + enters(1) + enters(7);
  const std::vector<Key> section3 =
      enters(1) + pads_of("8") + enters(2) + pads_of("7") + enters(4) + pads_of("1") + keys_of("y") + enters(3) +
      pads_of("871") + keys_of("y") + enters(1) + enters(1) + std::vector<Key>{space} + enters(3) + pads_of("83697") +
      enters(1) + pads_of("4") + keys_of("y") + enters(1) + pads_of("1") + enters(3) + enters(1) + pads_of("2") +
      enters(4) + keys_of("clr   ") + enters(1) + pads_of("125") + enters(4) + pads_of("9941") + enters(1);
  const std::vector<Key> section4 = enters(4) + pads_of("458") + enters(6) + pads_of("9995") + keys_of("ab") +
                                    enters(4) + pads_of("1") + enters(2) + pads_of("3964") + enters(1) + pads_of("4") +
                                    enters(1) + pads_of("27") + enters(1) + pads_of("8") + enters(2) + pads_of("4") +
                                    keys_of(archive_time) + enters(2) + pads_of("641") + pads_of("94") + enters(1) +
                                    pads_of("322") + enters(1) + pads_of("6") + pads_of("1");
  return to_main_menu() + section1 + keys_of("c") + section2 + keys_of("c") + section3 + keys_of("c") + section4 +
         keys_of("e") + std::vector<Key>{space};
}

void replay(const char* name, host::terminal::ColourDepth depth, const char* term, double reading) {
  const std::time_t now = std::time(nullptr);
  // HHMM two local hours back (local standard time is UTC - 6 h): inside the archive's last 12 hours.
  const std::time_t archive = now - 8 * 3600;
  std::tm parts{};
  gmtime_r(&archive, &parts);
  char archive_time[8];
  std::snprintf(archive_time, sizeof archive_time, "%02d00", parts.tm_hour);

  ReplayDevice device(console::Clock::from_time_t(now), depth, term);
  if (!device.ok()) {
    std::printf("%s: ncurses cannot start with TERM=%s (is its terminfo entry installed?)\n", name, term);
    return;
  }
  const std::vector<Key> road = whole_road(archive_time);
  for (const Key& k : road) {
    device.wait(reading);
    if (k.pad)
      device.keypad(k.terminal[0]);
    else
      device.key(k.dos);
  }
  device.wait(reading);
  const testing_support::WalkResult walked = testing_support::walk(device, "vesktut");
  const bool whole = walked.ended && device.taken == road.size();
  const double ratio = static_cast<double>(device.ours) / static_cast<double>(std::max(1L, device.theirs()));
  std::printf("%s (TERM=%s, %d colours): %zu frames over %zu keys%s, ours %zu bytes, ncurses %ld bytes\n", name, term,
              device.colours(), device.frames.size(), road.size(),
              whole ? "" : (" (the walk stopped after " + std::to_string(device.taken) + " keys)").c_str(), device.ours,
              device.theirs());
  // Large changes (new screens, clears) against small ones (the clock, an echoed key).
  std::size_t large_ours = 0, small_ours = 0, large_count = 0;
  long large_theirs = 0, small_theirs = 0;
  for (const Frame& f : device.frames) {
    const bool large = f.ours >= 1000 || f.theirs >= 1000;
    (large ? large_ours : small_ours) += f.ours;
    (large ? large_theirs : small_theirs) += f.theirs;
    large_count += large ? 1 : 0;
  }
  std::printf(
      "  %zu frames of 1000 bytes or more: ours %zu, ncurses %ld (%.2f); the other %zu: ours %zu, ncurses %ld (%.2f)\n",
      large_count, large_ours, large_theirs, static_cast<double>(large_ours) / std::max(1L, large_theirs),
      device.frames.size() - large_count, small_ours, small_theirs,
      static_cast<double>(small_ours) / std::max(1L, small_theirs));
  // Where ours writes most more than ncurses: the frames to look at.
  std::vector<Frame> worst = device.frames;
  std::sort(worst.begin(), worst.end(), [](const Frame& a, const Frame& b) {
    return static_cast<long>(a.ours) - a.theirs > static_cast<long>(b.ours) - b.theirs;
  });
  for (std::size_t i = 0; i < std::min<std::size_t>(5, worst.size()); ++i)
    std::printf("  frame %5d: ours %6zu, ncurses %6ld\n", worst[i].index, worst[i].ours, worst[i].theirs);
  result_line((std::string("terminal output, ours / ncurses, ") + name).c_str(), "1.0", ratio, "",
              whole && ratio <= 1.0);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  setenv("LINES", "25", 1);  // a file has no size: the 80x25 screen
  setenv("COLUMNS", "80", 1);
  const double reading = argc > 1 ? std::atof(argv[1]) : 60;
  replay("24-bit", host::terminal::ColourDepth::rgb24, "xterm-direct", reading);
  replay("256 colours", host::terminal::ColourDepth::indexed256, "xterm-256color", reading);
  return 0;
}
