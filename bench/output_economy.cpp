// Bytes the terminal host writes for a whole walk through the tutorial, against
// ncurses drawing the same screens.
//
// The walk (title to closing screen through all four sections, as the end-to-end
// walk types it) runs on the scripted device with the clock running as a trainee's:
// each key comes a given reading time (1 s and 8 s) after its screen is complete
// (after the lesson's drawing and animation, found in a first walk). The frames are
// those the terminal host draws: one at every present() and one at every turn of
// the blink phase while blinking text is on the screen. Each goes through the
// terminal renderer (80x25, erasing in colour and repeating characters as xterm
// does), and what its output shows (read back by the model of a terminal) is drawn
// with ncurses into a file. ncurses gets its best: insert/delete line and
// character, and colour pairs made on demand, so both draw exactly the same cells.
//
// Usage: output_economy [reading seconds ...], default 1 and 8
#include <curses.h>
#include <sys/stat.h>

#include <clocale>
#include <cwchar>
#include <map>

#include "bench_support.h"
#include "host/raster.h"
#include "host/terminal/renderer.h"
#include "support/walk/whole_road.h"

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

  // A cell as ncurses is given it: a character and its colours (0xRRGGBB, or an index | indexed).
  struct Cell {
    std::string text = "?";
    std::uint32_t fg = 0xFFFFFFFF, bg = 0xFFFFFFFF;
    bool operator==(const Cell&) const = default;
  };
  using Cells = std::array<std::array<Cell, console::text_cols>, console::text_rows>;

  // Draws the cells, and the cursor where the terminal model has it.
  void draw(const Cells& cells, const TerminalModel& term) {
    for (int r = 0; r < console::text_rows; ++r) {
      for (int c = 0; c < console::text_cols; ++c) {
        const Cell& want = cells[r][c];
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
  Cells drawn_{};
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

// The terminal's blink phase at a moment, as the host has it: it turns every half period.
long long blink_turns(console::TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() /
         host::blink_half_period_ms;
}

// Replays every frame the host would draw through the renderer and ncurses as the walk goes.
class ReplayDevice : public testing_support::ScriptedDevice {
 public:
  ReplayDevice(console::TimePoint start, host::terminal::ColourDepth depth, const char* term)
      : ScriptedDevice(start),
        depth_(depth),
        renderer_(depth, false, host::terminal::TerminalFeatures{true, true}),
        curses_(term, depth == host::terminal::ColourDepth::rgb24) {
    renderer_.set_size(console::text_cols, console::text_rows);
  }
  bool ok() const { return curses_.ok(); }
  void present() override {
    ScriptedDevice::present();
    draw(blink_turns(now()) % 2 == 0);
  }
  bool wait_event(console::Instant deadline) override {
    const long long before = blink_turns(now());
    const bool event = ScriptedDevice::wait_event(deadline);
    if (host::has_blinking_text(video())) {
      for (long long turn = before + 1; turn <= blink_turns(now()); ++turn) draw(turn % 2 == 0);
    }
    return event;
  }
  std::optional<console::InputEvent> take_event() override {
    auto event = ScriptedDevice::take_event();
    if (!event) return event;
    if (road_ != nullptr && !off_road && taken < road_->screens.size()) {
      const Screen& want = road_->screens[taken];
      for (int r : road_->rows[taken]) {
        if (!want.row_text_equals(video(), r) && !off_road) {
          off_road = taken + 1;
          std::printf("  key %zu came at another screen than on the road (row %d)\n", taken + 1, r + 1);
        }
      }
    }
    ++taken;
    return event;
  }
  const Road* road_ = nullptr;  // the screen each key is typed at
  std::size_t off_road = 0;     // the first key typed elsewhere
  std::size_t ours = 0;
  std::size_t taken = 0;
  std::size_t wrong = 0;  // frames the terminal shows otherwise than they are
  int dump_ = std::getenv("VESK_BENCH_DUMP") ? std::atoi(std::getenv("VESK_BENCH_DUMP")) : -1;
  std::vector<Frame> frames;
  long theirs() const { return curses_.written(); }
  int colours() const { return curses_.colours(); }

 private:
  void draw(bool blink_on) {
    const std::string out = renderer_.update(video(), blink_on);
    if (out.empty()) return;
    ours += out.size();
    model_.feed(out.data(), out.size());
    // What a fresh renderer draws on a fresh terminal: the model must show the same.
    host::terminal::Renderer fresh(depth_);
    TerminalModel reference;
    const std::string all = fresh.update(video(), blink_on);
    reference.feed(all.data(), all.size());
    int differ = -1;
    for (int i = 0; i < console::text_rows * console::text_cols && differ < 0; ++i)
      if (!model_.same_look(i / 80, i % 80, reference, i / 80)) differ = i;
    if (differ >= 0 && wrong++ == 0)
      std::fprintf(stderr, "frame %zu is shown wrongly at %d,%d: \"%s\", not \"%s\"\n", frames.size(), differ / 80 + 1,
                   differ % 80 + 1, model_.at(differ / 80, differ % 80).c_str(),
                   reference.at(differ / 80, differ % 80).c_str());
    const long before = curses_.written();
    curses_.draw(cells_of(reference, blink_on), model_);
    if (dump_ == static_cast<int>(frames.size())) {
      std::fprintf(stderr, "ours: %s\nncurses: %s\n", printable(out).c_str(),
                   printable(curses_.tail(curses_.written() - before)).c_str());
    }
    frames.push_back(Frame{static_cast<int>(frames.size()), out.size(), curses_.written() - before});
  }

  // The screen as an ncurses version of the host would draw it, the same whichever renderer is measured:
  // every text cell in the program's own colours, a picture cell as a half block in the colours of its
  // halves (taken from the fresh renderer's picture), the mouse pointer inverted. Where the look leaves a
  // choice, it is made for fewer colour changes along the row: a blank takes the foreground of the cell
  // before it, and a picture cell is an upper or lower half block, whichever has that cell's colours.
  Curses::Cells cells_of(const TerminalModel& reference, bool blink_on) {
    const console::VideoMemory& vm = video();
    auto colour = [&](int attribute) {
      const std::uint32_t value =
          host::terminal::terminal_colour(depth_, console::ega_rgb(vm.palette[attribute & 15] & 63));
      return depth_ == host::terminal::ColourDepth::rgb24 ? value : value | TerminalModel::indexed;
    };
    const bool graphics = vm.mode == console::ScreenMode::graphics;
    Curses::Cells cells;
    for (int r = 0; r < console::text_rows; ++r) {
      std::optional<Curses::Cell> before;
      for (int c = 0; c < console::text_cols; ++c) {
        const console::Cell& cell = vm.cells[r][c];
        Curses::Cell& out = cells[r][c];
        const bool blank = cell.code == ' ' || cell.code == 0;
        if (graphics && blank) {
          const bool lower = reference.at(r, c) == "▄";
          const std::uint32_t upper = lower ? reference.bg(r, c) : reference.fg(r, c);
          const std::uint32_t below = lower ? reference.fg(r, c) : reference.bg(r, c);
          if (reference.at(r, c) == " ")
            out = Curses::Cell{" ", before ? before->fg : reference.bg(r, c), reference.bg(r, c)};
          else if (before && before->fg == below && before->bg == upper)
            out = Curses::Cell{"▄", below, upper};
          else
            out = Curses::Cell{"▀", upper, below};
        } else {
          const bool hidden = blank || (cell.blink && !blink_on && !graphics);
          const std::uint32_t fg = blank && before ? before->fg : colour(cell.fg);
          out = Curses::Cell{hidden ? " " : console::cp437_to_utf8(cell.code), fg, colour(cell.bg)};
          if (vm.mouse.shown && r == std::min(vm.mouse.y / 8, console::text_rows - 1) &&
              c == std::min(vm.mouse.x / 8, console::text_cols - 1))
            std::swap(out.fg, out.bg);
        }
        before = out;
      }
    }
    return cells;
  }

  host::terminal::ColourDepth depth_;
  host::terminal::Renderer renderer_;
  TerminalModel model_;
  Curses curses_;
};

// Seconds from each key being taken until the screen of the next key is complete on its stable
// rows (the drawing and animations done), from a walk with a minute of reading a key.
class SettleDevice : public testing_support::ScriptedDevice {
 public:
  SettleDevice(console::TimePoint start, const Road& road) : ScriptedDevice(start), road_(road) {}
  void present() override {
    ScriptedDevice::present();
    if (next_ >= road_.screens.size()) return;
    const Screen& want = road_.screens[next_];
    const bool there = std::all_of(road_.rows[next_].begin(), road_.rows[next_].end(),
                                   [&](int r) { return want.row_text_equals(video(), r); });
    if (!there) complete_.reset();
    if (there && !complete_) complete_ = now();
  }
  std::optional<console::InputEvent> take_event() override {
    auto event = ScriptedDevice::take_event();
    if (!event) return event;
    const console::TimePoint done = complete_.value_or(now());
    settle.push_back(std::chrono::duration<double>(done - last_key_).count());
    last_key_ = now();
    complete_.reset();
    ++next_;
    return event;
  }
  std::vector<double> settle;

 private:
  const Road& road_;
  std::size_t next_ = 0;
  console::TimePoint last_key_ = now();
  std::optional<console::TimePoint> complete_;
};

// The whole road of the end-to-end walk, as the pseudo-terminal and the scripted device take its keys.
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

void replay(const char* name, host::terminal::ColourDepth depth, const char* term, double reading) {
  const std::time_t now = std::time(nullptr);
  const console::TimePoint start = console::Clock::from_time_t(now);
  const std::vector<Key> road = whole_road(now);
  auto script = [&](testing_support::ScriptedDevice& device, const std::vector<double>& waits) {
    for (std::size_t i = 0; i < road.size(); ++i) {
      device.wait(waits[i]);
      if (road[i].pad)
        device.keypad(road[i].terminal[0]);
      else
        device.key(road[i].dos);
    }
    device.wait(waits.back());
  };
  const Road planned = plan_road(road);
  SettleDevice settling(start, planned);
  script(settling, std::vector<double>(road.size() + 1, 60));
  testing_support::walk(settling, "vesktut");
  std::vector<double> waits;
  for (double settle : settling.settle) waits.push_back(settle + reading);
  waits.resize(road.size() + 1);
  waits.back() = 60;  // after the last key: time for the closing screen to end the program

  ReplayDevice device(start, depth, term);
  device.road_ = &planned;
  if (!device.ok()) {
    std::printf("%s: ncurses cannot start with TERM=%s (is its terminfo entry installed?)\n", name, term);
    return;
  }
  script(device, waits);
  const testing_support::WalkResult walked = testing_support::walk(device, "vesktut");
  const bool whole = walked.ended && device.taken == road.size();
  if (device.wrong > 0) std::printf("  %zu frames shown wrongly\n", device.wrong);
  const double ratio = static_cast<double>(device.ours) / static_cast<double>(std::max(1L, device.theirs()));
  std::printf(
      "%s, %g s a screen (TERM=%s, %d colours): %zu frames over %zu keys%s, ours %zu bytes, ncurses %ld bytes\n", name,
      reading, term, device.colours(), device.frames.size(), road.size(),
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
  char goal[96];
  std::snprintf(goal, sizeof goal, "terminal output, ours / ncurses, %s, %g s a screen", name, reading);
  result_line(goal, "0.8", ratio, "", whole && ratio <= 0.8);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  setenv("LINES", "25", 1);  // a file has no size: the 80x25 screen
  setenv("COLUMNS", "80", 1);
  std::vector<double> readings;
  for (int i = 1; i < argc; ++i) readings.push_back(std::atof(argv[i]));
  if (readings.empty()) readings = {1, 8};
  for (double reading : readings) {
    replay("24-bit", host::terminal::ColourDepth::rgb24, "xterm-direct", reading);
    replay("256 colours", host::terminal::ColourDepth::indexed256, "xterm-256color", reading);
  }
  return 0;
}
