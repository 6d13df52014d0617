// The simulated terminal's five-minute observations, made up from the clock.
//
// Every observation belongs to a five-minute slot, an instant in UTC. Its date and
// time are shown in the station's local standard time (UTC - 6 h) with that local
// time's own date; its report time group carries the UTC day and hour. All of it
// is a pure function of the instants given, so any moment can be tried.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/device.h"

namespace supplement::section4 {

using console::TimePoint;

// The UTC instant of a local standard time and back.
TimePoint local_to_utc(TimePoint local);
TimePoint utc_to_local(TimePoint utc);

// `utc` rounded down to a multiple of five minutes.
TimePoint five_minute_slot(TimePoint utc);

// The texts of one observation time.
struct ObservationTime {
  std::string date;   // local date, MM/DD/YY
  std::string time;   // " HH:MM:31", local
  std::string group;  // DDHHMMZ, UTC
  int utc_hour = 0;
  int minute = 0;
};
ObservationTime observation_time(TimePoint slot);

// The six slots of the recent list, oldest first: the slot of `now` and the five before it.
std::array<TimePoint, 6> recent_slots(TimePoint now);

// The archive that starts at `start`: every five minutes, at most six observations, and
// none later than the minute of `now`; the first one is always there.
std::vector<TimePoint> archive_one_slots(TimePoint start, TimePoint now);

// The additive groups that an observation at minute 50 or 55 carries, by its UTC hour.
std::string additive_groups(int utc_hour);

// A wind speed from a random fraction in [0, 1): "10" to "18".
std::string wind_speed_text(double fraction);

// An observation as two rows of the screen.
struct ObservationLines {
  std::string first;
  std::string second;
};
ObservationLines recent_observation(TimePoint slot, const std::string& wind_speed);
ObservationLines archive_first_observation(TimePoint slot);
ObservationLines archive_later_observation(TimePoint slot, const std::string& wind_speed);

}  // namespace supplement::section4
