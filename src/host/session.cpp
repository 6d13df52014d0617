/*
 * Empties the program's error pipe without blocking, and derives the blink phase from the steady
 * clock alone, so no blink state is kept.
 */
#include "host/session.h"

#include <unistd.h>

#include <cerrno>

#include "host/raster.h"

namespace host {

namespace {

constexpr std::size_t kept_errors = 1 << 20;

long long blink_periods(std::chrono::steady_clock::time_point now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return ms / blink_half_period_ms;
}

}  // namespace

void Session::drain_errors() {
  char buffer[4096];
  while (error_pipe >= 0) {
    const ssize_t n = read(error_pipe, buffer, sizeof buffer);
    if (n > 0) {
      // Past the limit the room left is 0, but reading goes on so the pipe cannot fill up and
      // stall the program.
      errors.append(buffer, std::min(static_cast<std::size_t>(n), kept_errors - std::min(kept_errors, errors.size())));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      close(error_pipe);
      error_pipe = -1;
    }
  }
}

bool blink_phase(std::chrono::steady_clock::time_point now) { return blink_periods(now) % 2 == 0; }

std::chrono::steady_clock::time_point next_blink_change(std::chrono::steady_clock::time_point now) {
  // With a half period of 500 ms, 1200 gives 1500, and exactly 1500 gives 2000: always later than
  // `now`.
  return std::chrono::steady_clock::time_point(
      std::chrono::milliseconds((blink_periods(now) + 1) * blink_half_period_ms));
}

}  // namespace host
