// The values the two programs hand to one another when one replaces the other,
// and their small versioned text encoding.
#pragma once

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

  bool operator==(const SharedValues&) const = default;
};

std::string encode_handover(const SharedValues& values);
// Anything malformed gives nullopt, which the programs treat as a fresh start.
std::optional<SharedValues> decode_handover(std::string_view text);

}  // namespace console
