// The hand-over decoder never crashes, whatever it accepts it accepts again after
// encoding (the sibling program reads back exactly the values it was given), and
// every value it accepts that the screens show is well-formed UTF-8 and prints
// through the console.
// The input also serves as a set of values (section number, then the six texts
// separated by NUL bytes) that survive encoding and decoding unchanged when the
// screens can show them, and are refused when they cannot.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "console/shared_values.h"
#include "support/scripted_device.h"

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

// Prints the shown values as the lessons do, in text mode and over a drawing: a value
// the console cannot print throws out of here.
void print_shown_values(const console::SharedValues& values) {
  testing_support::ScriptedDevice device;
  console::Console con(device, values);
  for (const int mode : {0, 9}) {
    con.set_screen_mode(mode);
    int row = 1;
    for (const std::string* text : {&values.trainee_initials, &values.tornadic_end_remark,
                                    &values.tornadic_begin_remark, &values.report_time_group}) {
      con.locate(row++, 19);
      con.print_line(*text);
    }
  }
}

// A shown value accepted is well-formed UTF-8 in its shortest form: its CP437 codes give back the same bytes
// (an overlong or malformed sequence would come back as another one).
void check_shown_values_are_well_formed(const console::SharedValues& values) {
  for (const std::string* text : {&values.trainee_initials, &values.tornadic_end_remark, &values.tornadic_begin_remark,
                                  &values.report_time_group}) {
    std::string again;
    for (const char code : console::utf8_to_cp437(*text))
      again += console::cp437_to_utf8(static_cast<std::uint8_t>(code));
    if (again != *text) fail("accepted hand-over holds malformed UTF-8", *text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto decoded = console::decode_handover(text)) {
    const std::string again = console::encode_handover(*decoded);
    const auto round = console::decode_handover(again);
    if (!round) fail("accepted hand-over text does not decode again after encoding", again);
    if (!(*round == *decoded)) fail("accepted hand-over text decodes to other values after encoding", again);
    check_shown_values_are_well_formed(*decoded);
    print_shown_values(*decoded);
  }

  const console::SharedValues values = values_from(text);
  const std::string encoded = console::encode_handover(values);
  const auto back = console::decode_handover(encoded);
  if (!console::screens_can_show(values)) {
    if (back) fail("values the screens cannot show are accepted", encoded);
    return 0;
  }
  if (!back) fail("encoded values are not accepted by the decoder", encoded);
  if (!(*back == values)) fail("encoded values decode to other values", encoded);
  return 0;
}
