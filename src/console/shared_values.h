// The values the two programs hand to one another when one replaces the other,
// and their small versioned text encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

struct SharedValues {
  // 0 fresh start, 1 back to the main menu, 2-4 run that section.
  std::int16_t section_number = 0;
  std::string tornadic_end_remark;
  std::string tornadic_begin_remark;
  std::string trainee_initials;
  std::string program_directory;
  std::string other_program_path;
  std::string report_time_group;
  // How far the trainee got, for a host that reports it to a learning system: bit n-1
  // once section n reached its end, and the section begun last (0: none yet).
  std::uint8_t sections_done = 0;
  std::uint8_t section_in_progress = 0;

  bool operator==(const SharedValues&) const = default;
};

inline constexpr int section_count = 4;
inline constexpr std::uint8_t all_sections_done = (1U << section_count) - 1;

// Room the screens have for the values they show.
inline constexpr std::size_t initials_room = 25;  // the sign-on's entry field
inline constexpr std::size_t remark_room = 16;    // "FUNNEL CLOUD B12", the longest remark

// The values that the screens show (initials, remarks, report time group) are texts
// they can print, in the room they have; the paths are never shown.
bool screens_can_show(const SharedValues& values);

std::string encode_handover(const SharedValues& values);
// Anything malformed gives nullopt, which the programs treat as a fresh start; so do
// values the screens could not show.
std::optional<SharedValues> decode_handover(std::string_view text);

}  // namespace console
