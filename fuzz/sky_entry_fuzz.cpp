// The sky entry never crashes, and its answer keeps to the terminal's rules:
// only CLR is accepted, a message is one of the two, a rejected invalid entry
// becomes the field text, and the message fits row 23 from column 2.
//
// Input: the typed text, a newline, the old field text; both as the lesson can
// produce them (printable ASCII, at most the 47 columns of the field).
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "supplement/section3/sky_entry.h"

namespace {

namespace s3 = supplement::section3;
constexpr std::size_t field_width = 47;

[[noreturn]] void fail(const char* what, std::string_view typed, std::string_view field) {
  std::fprintf(stderr, "%s\ntyped \"%.*s\" over \"%.*s\"\n", what, static_cast<int>(typed.size()), typed.data(),
               static_cast<int>(field.size()), field.data());
  std::abort();
}

std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c >= 32 && c <= 126 && out.size() < field_width) out += c;
  return out;
}

std::string trimmed_upper(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::string out = text.substr(first, text.find_last_not_of(' ') - first + 1);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The check itself takes any text without harm.
  (void)s3::check_sky_entry(input);

  const auto newline = input.find('\n');
  const std::string typed = printable(input.substr(0, newline));
  const std::string old_field = newline == std::string_view::npos ? "OVC003" : printable(input.substr(newline + 1));
  std::string field = old_field;
  const s3::SkyEntryAnswer answer = s3::answer_sky_entry(typed, field);

  std::string seen = typed;  // what the field shows: the typing over the start of the old text
  if (seen.size() < old_field.size()) seen += old_field.substr(seen.size());
  const std::string entry = trimmed_upper(seen);

  if (answer.accepted != (entry == "CLR")) fail("accepted other than exactly CLR", typed, old_field);
  if (answer.accepted && !answer.message.empty()) fail("a message with the accepted entry", typed, old_field);
  if (answer.message.size() > 79) fail("the message runs past column 80 of row 23", typed, old_field);
  const std::string_view invalid = s3::invalid_sky_code;
  if (answer.message.starts_with(invalid)) {
    if (field != answer.message.substr(invalid.size()))
      fail("the rejected entry is not the new field text", typed, old_field);
    if (field != entry || s3::check_sky_entry(field))
      fail("an entry called invalid is not the invalid entry", typed, old_field);
  } else {
    if (field != old_field) fail("the field text changed without the invalid-code message", typed, old_field);
    if (!answer.message.empty() && answer.message != s3::improper_after_clr)
      fail("a message of no known kind", typed, old_field);
    if (answer.message == s3::improper_after_clr && !(entry.size() > 3 && entry.starts_with("CLR")))
      fail("improper character after CLR without CLR and more", typed, old_field);
  }
  return 0;
}
