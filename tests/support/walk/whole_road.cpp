#include "support/walk/whole_road.h"

#include "support/scripted_device.h"

namespace testing_support {

namespace {

// Takes the left side by value, so a long chain of + keeps growing one list instead of copying it
// at each step.
std::vector<RoadKey> operator+(std::vector<RoadKey> a, const std::vector<RoadKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<RoadKey> keys(const std::string& typed) {
  std::vector<RoadKey> out;
  for (char c : typed) out.push_back(RoadKey{std::string(1, c)});
  return out;
}
std::vector<RoadKey> pads(const std::string& digits) {
  std::vector<RoadKey> out;
  // An empty `dos` marks the entry as a keypad key.
  for (char c : digits) out.push_back(RoadKey{"", c});
  return out;
}
std::vector<RoadKey> enters(int n) { return std::vector<RoadKey>(static_cast<std::size_t>(n), RoadKey{"\r"}); }

}  // namespace

std::vector<RoadKey> whole_road(const std::string& archive_time) {
  // The length is given because the string starts with a zero byte, which would otherwise end it
  // at once.
  const std::vector<RoadKey> down(2, RoadKey{std::string("\0\x50", 2)});
  const std::vector<RoadKey> section1 =
      keys("1") + enters(1) + keys("s") + down + keys("\x1b") + enters(1) + keys("x") + enters(4);
  const std::vector<RoadKey> section2 =
      enters(1 + 4 + 8) + pads("1") + keys("ab") + enters(1) + keys("tolm") + enters(1) + enters(7);
  const std::vector<RoadKey> section3 = enters(1) + pads("8") + enters(2) + pads("7") + enters(4) + pads("1") +
                                        keys("y") + enters(3) + pads("871") + keys("y") + enters(1) + enters(1) +
                                        keys(" ") + enters(3) + pads("83697") + enters(1) + pads("4") + keys("y") +
                                        enters(1) + pads("1") + enters(3) + enters(1) + pads("2") + enters(4) +
                                        keys("clr   ") + enters(1) + pads("125") + enters(4) + pads("9941") + enters(1);
  // Numbers go in by keypad, but the archive time is typed as ordinary characters.
  const std::vector<RoadKey> section4 = enters(4) + pads("458") + enters(6) + pads("9995") + keys("ab") + enters(4) +
                                        pads("1") + enters(2) + pads("3964") + enters(1) + pads("4") + enters(1) +
                                        pads("27") + enters(1) + pads("8") + enters(2) + pads("4") +
                                        keys(archive_time) + enters(2) + pads("641") + pads("94") + enters(1) +
                                        pads("322") + enters(1) + pads("6") + pads("1");
  return keys(" ") + enters(2) + section1 + keys("c") + section2 + keys("c") + section3 + keys("c") + section4 +
         keys("e") + keys(" ");
}

std::string archive_time_for(std::time_t start) {
  // Local standard time is UTC - 6 h: eight hours back in UTC is two local hours back.
  const std::time_t archive = start - 8 * 3600;
  std::tm parts{};
  // UTC parts keep the result the same in any time zone. A start at 14:05 gives 06:05 and so
  // "0600"; one at 03:30 falls back to the day before and gives "1900".
  gmtime_r(&archive, &parts);
  char text[8];
  // The minutes are dropped, so the time typed may lie up to an hour further back than `archive`.
  std::snprintf(text, sizeof text, "%02d00", parts.tm_hour % 24);
  return text;
}

void script_whole_road(ScriptedDevice& device, std::time_t start) {
  for (const RoadKey& key : whole_road(archive_time_for(start))) {
    device.wait(60);
    if (key.pad != 0)
      device.keypad(key.pad);
    else
      device.key(key.dos);
  }
  device.wait(60);
}

}  // namespace testing_support
