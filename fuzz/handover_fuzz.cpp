// The hand-over decoder never crashes, and whatever it accepts it accepts again
// after encoding: the sibling program reads back exactly the values it was given.
// The input also serves as a set of values (section number, then the six texts
// separated by NUL bytes) that must survive encoding and decoding unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/shared_values.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s\n--- encoded ---\n%s\n---\n", what, text.c_str());
  std::abort();
}

console::SharedValues values_from(std::string_view data) {
  console::SharedValues v;
  if (data.size() >= 2) {
    v.section_number =
        static_cast<std::int16_t>(static_cast<std::uint8_t>(data[0]) | static_cast<std::uint8_t>(data[1]) << 8);
    data.remove_prefix(2);
  }
  std::string* texts[] = {&v.tornadic_end_remark, &v.tornadic_begin_remark, &v.trainee_initials,
                          &v.program_directory,   &v.other_program_path,    &v.report_time_group};
  for (std::string* text : texts) {
    const auto end = data.find('\0');
    *text = std::string(data.substr(0, end));
    if (end == std::string_view::npos) break;
    data.remove_prefix(end + 1);
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto decoded = console::decode_handover(text)) {
    const std::string again = console::encode_handover(*decoded);
    const auto round = console::decode_handover(again);
    if (!round) fail("accepted hand-over text does not decode again after encoding", again);
    if (!(*round == *decoded)) fail("accepted hand-over text decodes to other values after encoding", again);
  }

  const console::SharedValues values = values_from(text);
  const std::string encoded = console::encode_handover(values);
  const auto back = console::decode_handover(encoded);
  if (!back) fail("encoded values are not accepted by the decoder", encoded);
  if (!(*back == values)) fail("encoded values decode to other values", encoded);
  return 0;
}
