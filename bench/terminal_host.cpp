// The tutorial under the terminal host in a pseudo-terminal, measured from outside:
//   floor    what a bare wake-up costs here, and a clock tick done by two bare processes;
//   idle     the floor lines, then CPU time and wake-ups of every thread of host and program
//            over 10 s at the beeping title screen, the About screen's ENTER prompt (nothing
//            moves), an ENTER prompt with the running clock (section 2's tour) and the SIGN
//            request of section 2 (a keypad wait in the other program, with blinking text);
//   latency  from a key written into the pseudo-terminal to the changed cells written out,
//            Down and Up in turn in the sensor browser, ~200 keys;
//   start    from the start of the program to the first complete title screen on the terminal;
//   chain    from the exec of the other program (main menu 2) to its first frame, and whether
//            a blank screen came in between;
//   memory   peak resident size of the host and of each program.
//
//   keypad   the same for the keypad keys that answer keypad waits of the one-minute screen;
// Usage: terminal_host [floor|idle|latency|keypad|start|chain|memory ...]  (all when none is named)
//        terminal_host hold   (stays 300 s at the SIGN request, or idle place VESK_BENCH_PLACE (0-3), for a profiler)
#include <cmath>
#include <set>

#include "bench_support.h"

namespace {

using namespace bench;

const std::vector<std::pair<std::string, std::string>> terminal_env = {
    {"VESK_DISPLAY", "terminal"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

int repeats = 3;  // VESK_BENCH_REPEATS: measurements of each idle place (the median counts)

struct Peaks {
  long host_kb = 0;
  std::vector<std::pair<std::string, long>> programs;
  void sample(const Hosted& run) {
    host_kb = std::max(host_kb, status_kb(run.host, "VmHWM"));
    const pid_t p = run.program();
    if (p <= 0) return;
    const std::string name = comm(p);
    const long kb = status_kb(p, "VmHWM");
    for (auto& [n, v] : programs)
      if (n == name) {
        v = std::max(v, kb);
        return;
      }
    programs.emplace_back(name, kb);
  }
};

Peaks peaks;

void idle() {
  const std::string program = built_program("vesktut");
  for (const IdlePlace& place : idle_places()) {
    const Road road = plan_road(place.keys);
    Hosted run(program, terminal_env);
    if (!run.follow(road, 0, road.keys.size())) {
      std::printf("%s: could not get there\n", place.name);
      continue;
    }
    run.pump(2000);
    std::printf("idle, %s:\n", place.name);
    const std::vector<IdleCost> runs = measure_idle_repeats(run, repeats);
    peaks.sample(run);
    waking_floor_result("idle, ", place, idle_result("idle, ", place, runs));
  }
}

// Goes to idle place `place` (0-based, as the idle figures list them) and stays there for `seconds`,
// for a profiler to look at (prints the ids).
void hold(std::size_t place, double seconds) {
  const Road road = plan_road(idle_places().at(place).keys);
  Hosted run(built_program("vesktut"), terminal_env);
  if (!run.follow(road, 0, road.keys.size())) return;
  std::printf("host %d program %d\n", run.host, run.program());
  std::fflush(stdout);
  run.pump(seconds * 1000);
}

// Types `key` once the output has been quiet for 30 ms; returns the time from the key to the
// last byte of its answer (whatever follows within 5 ms), or nothing when none came in 500 ms.
std::optional<double> answer_ms(Hosted& run, const Key& key) {
  run.pump(20, [&] { return false; });
  while (ms_between(run.last_output, Steady::now()) < 30) run.pump(5);
  const Steady::time_point sent = Steady::now();
  run.type(key);
  const std::size_t before = run.bytes;
  run.pump(500, [&] { return run.bytes > before; });
  if (run.bytes == before) return std::nullopt;
  while (true) {
    const std::size_t now = run.bytes;
    run.pump(5, [&] { return run.bytes > now; });
    if (run.bytes == now) break;
  }
  return ms_between(sent, run.last_output);
}

void latency_line(const char* goal, const std::vector<double>& times) {
  std::printf("%s: %zu keys, median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n", goal, times.size(), median(times),
              percentile(times, 0.99), percentile(times, 1.0));
  result_line(goal, "2 ms median", median(times), "ms", !times.empty() && median(times) < 2.0);
  report_line((std::string(goal) + ", 99th percentile").c_str(),
              std::to_string(percentile(times, 0.99)).substr(0, 5) + " ms");
}

// Down and Up in turn in the sensor browser, each redrawing a page.
void latency() {
  const Road road = plan_road(to_sensor_browser());
  Hosted run(built_program("vesktut"), terminal_env);
  if (!run.follow(road, 0, road.keys.size())) return;
  run.pump(1000);
  std::vector<double> times;
  for (int i = 0; i < 200; ++i)
    if (const auto ms = answer_ms(run, i % 2 == 0 ? down : up)) times.push_back(*ms);
  peaks.sample(run);
  latency_line("latency, key to changed cells (terminal)", times);
}

// The keypad keys of section 3's first lessons, each answering a keypad wait of the one-minute screen.
void keypad_latency() {
  const std::vector<Key> road_keys = to_main_menu() + keys_of("3") + std::vector<Key>{enter} + pads_of("8") +
                                     std::vector<Key>(2, enter) + pads_of("7") + std::vector<Key>(4, enter) +
                                     pads_of("1") + keys_of("y") + std::vector<Key>(3, enter) + pads_of("871") +
                                     keys_of("y") + std::vector<Key>(2, enter) + std::vector<Key>{space} +
                                     std::vector<Key>(3, enter) + pads_of("83697");
  const Road road = plan_road(road_keys);
  Hosted run(built_program("vesktut"), terminal_env);
  std::vector<double> times;
  for (std::size_t i = 0; i < road.keys.size(); ++i) {
    if (!run.wait_for(road.screens[i], road.rows[i])) {
      std::printf("keypad latency: the screen before key %zu did not come\n", i + 1);
      return;
    }
    if (!road.keys[i].pad) {
      run.pump(200);
      run.type(road.keys[i]);
      continue;
    }
    if (const auto ms = answer_ms(run, road.keys[i])) times.push_back(*ms);
  }
  peaks.sample(run);
  latency_line("latency, keypad key at the one-minute screen (terminal)", times);
}

// Waits, reading the terminal, until `pid`'s name is no longer `name` (its exec); the time of it,
// or nothing after 5 s.
std::optional<Steady::time_point> exec_of(Hosted& run, pid_t pid, const std::string& name) {
  const Steady::time_point limit = Steady::now() + std::chrono::seconds(5);
  while (Steady::now() < limit) {
    run.pump(0.1);
    const std::string now = comm(pid);
    if (!now.empty() && now != name) return Steady::now();
  }
  return std::nullopt;
}

// The floors of start-up and hand-over, timed as the tutorial is: a bare program (exec_floor)
// started in the pseudo-terminal that forks and writes `start_bytes`, and one that at a key execs
// itself and writes `chain_bytes` (what the tutorial wrote for its frame there). Medians in ms; a floor
// with no bytes to write is not measured.
std::pair<double, double> exec_floors(long start_bytes, long chain_bytes) {
  const std::string floor = bench_program("exec_floor");
  std::vector<double> starts, chains;
  for (int i = 0; i < 7 && start_bytes > 0; ++i) {
    Hosted run(floor, terminal_env, {"start", std::to_string(start_bytes)});
    run.pump(5000, [&] { return run.bytes >= static_cast<std::size_t>(start_bytes); });
    if (run.bytes >= static_cast<std::size_t>(start_bytes)) starts.push_back(ms_between(run.started, run.last_output));
  }
  for (int i = 0; i < 7 && chain_bytes > 0; ++i) {
    Hosted run(floor, terminal_env, {"wait", std::to_string(chain_bytes)});
    run.pump(5000, [&] { return comm(run.host) == "floor-waiting"; });
    run.pump(300);
    run.type(enter);
    const std::optional<Steady::time_point> exec = exec_of(run, run.host, "floor-waiting");
    if (!exec) continue;
    run.pump(3000, [&] { return run.bytes >= static_cast<std::size_t>(chain_bytes); });
    if (run.bytes >= static_cast<std::size_t>(chain_bytes)) chains.push_back(ms_between(*exec, run.last_output));
  }
  std::printf(
      "exec floors: start %zu runs, median %.2f ms (%ld bytes); hand-over %zu runs, median %.2f ms (%ld bytes)\n",
      starts.size(), median(starts), start_bytes, chains.size(), median(chains), chain_bytes);
  return {median(starts), median(chains)};
}

// The bytes of the tutorial's first frame and of its frame after the hand-over (medians), for the floors.
std::vector<double> start_bytes, chain_bytes;
double start_ms = 0, chain_ms = 0;

void start() {
  const Road road = plan_road({});
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) {
    Hosted run(built_program("vesktut"), terminal_env);
    if (!run.wait_for(road.screens[0], road.rows[0], 10000)) continue;
    // The title as the programs leave it: every cell but the blinking ones and the clock.
    run.pump(5000, [&] { return road.screens[0].shown_by(run.terminal, road.rows[0]); });
    if (!road.screens[0].shown_by(run.terminal, road.rows[0])) continue;
    times.push_back(ms_between(run.started, run.last_output));
    start_bytes.push_back(static_cast<double>(run.bytes));
    peaks.sample(run);
  }
  std::printf("start-up: %zu runs, median %.2f ms, min %.2f ms\n", times.size(), median(times),
              times.empty() ? 0 : *std::min_element(times.begin(), times.end()));
  start_ms = median(times);
}

void chain() {
  const Road road = plan_road(to_main_menu() + keys_of("2"));
  std::vector<double> to_output, to_screen, from_key;
  int blanks = 0, runs = 0;
  for (int i = 0; i < 7; ++i) {
    Hosted run(built_program("vesktut"), terminal_env);
    if (!run.follow(road, 0, road.keys.size() - 1)) continue;
    run.pump(300);
    const pid_t program = run.program();
    const Steady::time_point typed_at = Steady::now();
    run.type(road.keys.back());
    // Watch the program's name change at its exec, reading the terminal all the while.
    const std::optional<Steady::time_point> exec_at = exec_of(run, program, "vesktut");
    if (!exec_at) continue;
    const Steady::time_point exec = *exec_at;
    ++runs;
    const std::size_t at_exec = run.bytes;
    bool blank = false;
    run.pump(3000, [&] {
      blank = blank || run.terminal.blank();
      return run.bytes > at_exec;
    });
    if (run.bytes == at_exec) continue;
    to_output.push_back(ms_between(exec, run.last_output));
    // The rest of that frame.
    while (true) {
      const std::size_t now = run.bytes;
      run.pump(5, [&] { return run.bytes > now; });
      blank = blank || run.terminal.blank();
      if (run.bytes == now) break;
    }
    to_screen.push_back(ms_between(exec, run.last_output));
    chain_bytes.push_back(static_cast<double>(run.bytes - at_exec));
    from_key.push_back(ms_between(typed_at, run.last_output));
    if (blank) ++blanks;
    peaks.sample(run);
  }
  std::printf(
      "chain_to: %d runs, exec to first output median %.2f ms, to end of that frame %.2f ms (from the key %.2f ms), "
      "%d with a blank screen\n",
      runs, median(to_output), median(to_screen), median(from_key), blanks);
  chain_ms = median(to_screen);
  result_line("chain_to, blank frames in between", "0", blanks, "runs", blanks == 0 && runs > 0);
}

void memory() {
  // A walk through section 1's drawings and into section 2, sampling the peaks on the way.
  const Road road = plan_road(to_main_menu() + std::vector<Key>{typed('1'), enter, typed('x'), enter, typed('x')} +
                              std::vector<Key>(4, enter) + keys_of("c"));
  Hosted run(built_program("vesktut"), terminal_env);
  for (std::size_t i = 0; i < road.keys.size(); ++i) {
    if (!run.follow(road, i, i + 1)) break;
    peaks.sample(run);
  }
  run.pump(2000);
  peaks.sample(run);
  for (const auto& [name, kb] : peaks.programs) {
    result_line(("memory, " + name + " peak RSS").c_str(), "8 MB", megabytes(kb), "MB", megabytes(kb) < 8);
  }
  result_line("memory, terminal host peak RSS", "8 MB", megabytes(peaks.host_kb), "MB", megabytes(peaks.host_kb) < 8);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
  if (access(built_program("vesktut").c_str(), X_OK) != 0) {
    std::printf("terminal_host: %s not built, nothing measured\n", built_program("vesktut").c_str());
    return 0;
  }
  if (const char* n = std::getenv("VESK_BENCH_REPEATS")) repeats = std::max(1, std::atoi(n));
  std::set<std::string> wanted(argv + 1, argv + argc);
  auto want = [&](const char* name) { return wanted.empty() || wanted.count(name) != 0; };
  if (wanted.count("hold")) {
    const char* place = std::getenv("VESK_BENCH_PLACE");
    hold(place ? std::strtoul(place, nullptr, 10) : 3, 300);
    return 0;
  }
  if (want("idle") || want("floor")) {
    char floor[48];
    std::snprintf(floor, sizeof floor, "%.0f µs a wake-up", wake_up_floor_us());
    report_line("floor: a process that only sleeps and wakes once a second", floor);
    const IdleCost tick = clock_tick_floor();
    char tick_line[64];
    std::snprintf(tick_line, sizeof tick_line, "%.4f %%, %.2f wake-ups/s", tick.percent, tick.wakeups);
    report_line("floor of a clock tick: a bare sender and receiver, as program and host", tick_line);
  }
  if (want("idle")) idle();
  if (want("latency")) latency();
  if (want("keypad")) keypad_latency();
  if (want("start")) start();
  if (want("chain")) chain();
  if (want("start") || want("chain")) {
    const auto [start_floor, chain_floor] =
        exec_floors(std::lround(median(start_bytes)), std::lround(median(chain_bytes)));
    if (want("start")) ratio_line("start-up, exec to first complete frame", 2, start_ms, start_floor, "ms");
    if (want("chain")) ratio_line("chain_to, exec to next frame", 1.5, chain_ms, chain_floor, "ms");
  }
  if (want("memory") || wanted.empty()) memory();
  return 0;
}
