// Hand-over text: a header line, then one "name=value" line per shared value in a
// fixed order. Values are percent-encoded so a line never holds a line break.
#include "console/shared_values.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "console/cp437.h"

namespace console {
namespace {

constexpr std::string_view header = "vesk-handover 2";
// Counted in bytes after unescaping, so the encoded line may be up to three times as long.
constexpr std::size_t max_value_length = 4096;  // a path as long as the system allows

std::string escape(std::string_view value) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    // '%' is escaped too, so that unescape can take every '%' as the start of an escape: "5%"
    // becomes "5%25", and "é" becomes "%C3%A9".
    if (u < 0x20 || u >= 0x7F || c == '%') {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Only the encoder's own form is accepted: printable ASCII and %XX escapes.
std::optional<std::string> unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      const auto u = static_cast<unsigned char>(text[i]);
      if (u < 0x20 || u >= 0x7F) return std::nullopt;
      out += text[i];
      continue;
    }
    // Both hex digits must be there: in "%4" the index i + 2 is already past the end.
    if (i + 2 >= text.size()) return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    // The end check catches a half-read pair: "%4G" parses as 4 without an error but stops one
    // character early.
    if (ec != std::errc{} || end != text.data() + i + 3) return std::nullopt;
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

// The one list of names and members that encoding and decoding both walk, so its order is the line
// order. As a template it gives pointers to const when encoding and writable ones when decoding.
// They point into `v`, which must outlive the array.
template <typename Values>
auto fields(Values& v) {
  return std::array{std::pair{std::string_view("end_remark"), &v.tornadic_end_remark},
                    std::pair{std::string_view("begin_remark"), &v.tornadic_begin_remark},
                    std::pair{std::string_view("initials"), &v.trainee_initials},
                    std::pair{std::string_view("directory"), &v.program_directory},
                    std::pair{std::string_view("other_program"), &v.other_program_path},
                    std::pair{std::string_view("time_group"), &v.report_time_group}};
}

// Takes the next line (without its '\n') off the front of `text`.
std::optional<std::string_view> next_line(std::string_view& text) {
  const auto end = text.find('\n');
  // A last line without its '\n' counts as missing, so a text cut off inside a line is refused.
  if (end == std::string_view::npos) return std::nullopt;
  const auto line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return line;
}

std::optional<std::string_view> value_of(std::string_view line, std::string_view name) {
  // The '=' must follow the name directly: for "section", the line "section=3" gives "3" and
  // "sections=3" gives nothing. An empty value is a valid result, distinct from no match.
  if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != '=')
    return std::nullopt;
  return line.substr(name.size() + 1);
}

// The next line as "name=digits" (a leading minus allowed), into `number`.
template <typename Number>
bool number_line(std::string_view& text, std::string_view name, Number& number) {
  const auto line = next_line(text);
  if (!line) return false;
  const auto digits = value_of(*line, name);
  if (!digits || digits->empty()) return false;
  const auto [end, ec] = std::from_chars(digits->data(), digits->data() + digits->size(), number);
  return ec == std::errc{} && end == digits->data() + digits->size();
}

// Screen columns of a UTF-8 text: one per character.
std::size_t columns(std::string_view utf8) {
  std::size_t n = 0;
  // Continuation bytes (10xxxxxx) are skipped, so the two bytes of "é" count as one column.
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

bool shows_in(std::string_view text, std::size_t room) { return is_screen_text(text) && columns(text) <= room; }

// Empty, or day and hour of minute 56: DDHH56Z.
bool is_time_group(std::string_view text) {
  if (text.empty()) return true;
  // The length test comes first: it keeps substr(4) and begin() + 4 within the text. "120356Z"
  // passes.
  if (text.size() != 7 || text.substr(4) != "56Z") return false;
  return std::all_of(text.begin(), text.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Judges just the values with a room or a form to keep; the section number and the two paths are
// not looked at.
bool screens_can_show(const SharedValues& values) {
  return shows_in(values.trainee_initials, initials_room) && shows_in(values.tornadic_end_remark, remark_room) &&
         shows_in(values.tornadic_begin_remark, remark_room) && is_time_group(values.report_time_group);
}

std::string encode_handover(const SharedValues& values) {
  std::string out(header);
  out += "\nsection=" + std::to_string(values.section_number) + "\n";
  out += "sections_done=" + std::to_string(values.sections_done) + "\n";
  out += "section_in_progress=" + std::to_string(values.section_in_progress) + "\n";
  for (const auto& [name, value] : fields(values)) out += std::string(name) + "=" + escape(*value) + "\n";
  return out;
}

std::optional<SharedValues> decode_handover(std::string_view text) {
  const auto first = next_line(text);
  if (!first || *first != header) return std::nullopt;
  SharedValues values;
  if (!number_line(text, "section", values.section_number) ||
      !number_line(text, "sections_done", values.sections_done) ||
      !number_line(text, "section_in_progress", values.section_in_progress))
    return std::nullopt;
  if (values.sections_done > all_sections_done || values.section_in_progress > section_count) return std::nullopt;
  for (const auto& [name, target] : fields(values)) {
    const auto line = next_line(text);
    if (!line) return std::nullopt;
    const auto raw = value_of(*line, name);
    if (!raw) return std::nullopt;
    auto value = unescape(*raw);
    if (!value || value->size() > max_value_length) return std::nullopt;
    *target = std::move(*value);
  }
  if (!text.empty() || !screens_can_show(values)) return std::nullopt;
  return values;
}

}  // namespace console
