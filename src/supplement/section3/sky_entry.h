// The terminal's check of a typed sky condition, as pure functions.
//
// The trainee types over the sky field; what the terminal reads is the typed
// text followed by the rest of the old field text, trimmed and upper-cased. Only
// "CLR" is accepted in the lesson; every other entry is answered with a message
// (or none), and a rejected entry becomes the new field text.
#pragma once

#include <string>
#include <string_view>

namespace supplement::section3 {

inline constexpr std::string_view improper_after_clr = "IMPROPER CHARACTER AFTER CLR";
inline constexpr std::string_view invalid_sky_code = "INVALID SKY CODE SYMBOL: ";

// A sky group: VV plus three height characters, or FEW/SCT/BKN/OVC plus three,
// optionally followed by CB or TCU; the height must round to at least 1.
// `entry` is upper case and trimmed, and is not "CLR".
bool check_sky_entry(std::string_view entry);

struct SkyEntryAnswer {
  bool accepted = false;  // the entry was CLR
  std::string message;    // empty, or the message shown at (23,2)
};

// One pass of the sky entry: `typed` over `field_text`, which a rejected entry replaces.
SkyEntryAnswer answer_sky_entry(std::string_view typed, std::string& field_text);

}  // namespace supplement::section3
