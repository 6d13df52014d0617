// The trainee's keys through section 4, lesson by lesson, for the scripted device.
// Caps Lock and Num Lock are on, as VESKTUT leaves them.
#pragma once

#include <string>

#include "console/keys.h"
#include "support/scripted_device.h"

namespace section4_script {

using testing_support::ScriptedDevice;

inline ScriptedDevice& enter(ScriptedDevice& d, int times = 1) {
  for (int i = 0; i < times; ++i) d.key(console::key::enter);
  return d;
}

// The list of topics, the manual-mode explanations, REVUE, SENSR and STAT.
inline void introduction_and_manual_mode(ScriptedDevice& d) { enter(d, 4).keypad('4').keypad('5').keypad('8'); }
// The column explanations, PREV three times, PROC with good initials, the notes, EXIT and the $ notes.
inline void sensor_status(ScriptedDevice& d) {
  enter(d, 6).keypad('9').keypad('9').keypad('9').keypad('5').keys("ab");
  enter(d, 4).keypad('1');
  enter(d, 2);
}
// AUX, MAN, ABORT and REVUE again.
inline void auxiliary_menu(ScriptedDevice& d) { d.keypad('3').keypad('9').keypad('6').keypad('4'); }
// The REVIEW glossary, SITE, its pages, BACK, RPT, REVIEW OBSERVATION and 5MIN.
inline void review_menus(ScriptedDevice& d) {
  enter(d).keypad('4');
  enter(d).keypad('2').keypad('7');
  enter(d).keypad('8');
}
// The recent list, ARC2H with `time`, REV2H, archive `archive` and EXIT.
inline void five_minute_observations(ScriptedDevice& d, const std::string& time, char archive = '4') {
  enter(d, 2).keypad('4').keys(time);
  enter(d, 2).keypad('6').keypad(archive).keypad('1');
}
// CMD, PHONE, the phone at rest, a call to OID #2 cancelled with BACK, the incoming call
// answered, the technician's message, EXIT.
inline void phone(ScriptedDevice& d) {
  d.keypad('9').keypad('4');
  enter(d).keypad('3').keypad('2').keypad('2');
  enter(d).keypad('6').wait(30).keypad('1');
}

// Everything up to the closing choice; `time` must lie within the last 12 local hours.
inline void whole_section(ScriptedDevice& d, const std::string& time) {
  introduction_and_manual_mode(d);
  sensor_status(d);
  auxiliary_menu(d);
  review_menus(d);
  five_minute_observations(d, time);
  phone(d);
  d.wait(2);
}

}  // namespace section4_script
