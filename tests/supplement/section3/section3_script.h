// The trainee's keys through section 3, lesson by lesson, for the scripted device.
#pragma once

#include "console/keys.h"
#include "support/scripted_device.h"

namespace section3_script {

using testing_support::ScriptedDevice;

inline ScriptedDevice& enter(ScriptedDevice& d, int times = 1) {
  for (int i = 0; i < times; ++i) d.key(console::key::enter);
  return d;
}

// The title runs its pauses out; Enter ends the notes screen.
inline void title_and_notes(ScriptedDevice& d) { enter(d.wait(20)); }
// GENOB, then the two ENTER prompts of the menu introduction.
inline void generate_obs_introduction(ScriptedDevice& d) { enter(d.keypad('8'), 2); }
// `event` begins the tornadic event and ends it again; both SPECIs are confirmed with y, Enter.
inline void tornadic_lesson(ScriptedDevice& d, char event = '7') {
  enter(d.keypad(event), 4).keypad('1').keys("y");
  enter(d, 3).keypad('8').keypad(event).keypad('1').keys("y");
  enter(d);
}
inline void tornadic_closing_texts(ScriptedDevice& d) { enter(d).keys(" "); }
inline void speci_reports_and_wind_shift(ScriptedDevice& d) { enter(d, 3); }
// GENOB SPEC ABORT, CMD OBS, CNCL with y, Enter, EXIT and the three notes.
inline void speci_cancel_lesson(ScriptedDevice& d) {
  d.keypad('8').keypad('3').keypad('6').keypad('9').keypad('7');
  enter(d).keypad('4').keys("y");
  enter(d).keypad('1');
  enter(d, 3);
}
// The EDIT menu and its keys, up to the sky entry.
inline void sky_edit_introduction(ScriptedDevice& d) { enter(enter(d).keypad('2'), 4); }
// CLR accepted, EXIT, EDIT, REM.
inline void sky_edit_after_entry(ScriptedDevice& d) { d.keypad('1').keypad('2').keypad('5'); }
inline void remarks_lesson(ScriptedDevice& d) { enter(d, 4).keypad('9').keypad('9').keypad('4').keypad('1'); }

// Everything up to the EDIT LOG note after the remarks lesson.
inline void up_to_edit_log(ScriptedDevice& d) {
  title_and_notes(d);
  generate_obs_introduction(d);
  tornadic_lesson(d);
  tornadic_closing_texts(d);
  speci_reports_and_wind_shift(d);
  speci_cancel_lesson(d);
  sky_edit_introduction(d);
  enter(d.keys("clr   "));
  sky_edit_after_entry(d);
  remarks_lesson(d);
}

// Everything up to the closing choice; the final wait lets the last pauses run out.
inline void whole_section(ScriptedDevice& d) {
  up_to_edit_log(d);
  enter(d);  // the EDIT LOG note
  d.wait(10);
}

}  // namespace section3_script
