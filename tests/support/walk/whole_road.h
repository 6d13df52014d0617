// The whole road through the tutorial that the end-to-end walk takes: the title screen
// to the closing screen through section 1 (with the sensor browser) and sections 2, 3
// and 4, each left by "C", the closing screen by "E" and any key.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace testing_support {

class ScriptedDevice;

struct RoadKey {
  std::string dos;  // a character, or 0 and a scan code
  char pad = 0;     // else a numeric keypad key
};

// `archive_time`: the HHMM typed at the archive request (see archive_time_for).
std::vector<RoadKey> whole_road(const std::string& archive_time);
// An archive time inside the last 12 hours of a walk that starts at `start`: two local hours back.
std::string archive_time_for(std::time_t start);
// Scripts the whole road for a walk that starts at `start` on `device`: each key a minute after the one
// before, so that every screen is complete when its key comes, and a minute after the last.
void script_whole_road(ScriptedDevice& device, std::time_t start);

}  // namespace testing_support
