#include "host/terminal/glyphs.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <optional>
#include <string_view>

#include "console/cp437.h"

namespace host::terminal {

namespace {

// A character of the screens that a terminal without it shows in its line drawing set (the VT100's name of it,
// as terminfo's acsc lists them) or else as an ASCII look-alike. Double and single lines are alike there.
struct StandIn {
  std::u32string_view characters;
  char line_drawing;  // 0: none
  char ascii;
};
constexpr StandIn stand_ins[] = {
    {U"┘╛╜╝", 'j', '+'}, {U"┐╕╖╗", 'k', '+'}, {U"┌╒╓╔", 'l', '+'}, {U"└╘╙╚", 'm', '+'}, {U"┼╪╫╬", 'n', '+'},
    {U"─", 'q', '-'},    {U"═", 'q', '='},    {U"├╞╟╠", 't', '+'}, {U"┤╡╢╣", 'u', '+'}, {U"┴╧╨╩", 'v', '+'},
    {U"┬╤╥╦", 'w', '+'}, {U"│║", 'x', '|'},   {U"█▌▐", '0', '#'},  {U"▓", '0', '#'},    {U"▒", 'a', ':'},
    {U"░", 'h', '.'},    {U"▀", 0, '"'},      {U"▄", 0, '_'},      {U"■◘◙", 0, '#'},    {U"▬", 0, '-'},
    {U"♦", '`', '*'},    {U"°", 'f', 'o'},    {U"±", 'g', '+'},    {U"·∙•", '~', '.'},  {U"≤", 'y', '<'},
    {U"≥", 'z', '>'},    {U"π", '{', 'n'},    {U"£", '}', 'L'},    {U"←◄", ',', '<'},   {U"→►", '+', '>'},
    {U"↑▲", '-', '^'},   {U"↓▼", '.', 'v'},   {U"↔", 0, '-'},      {U"↕↨", 0, '|'},     {U"○☺☻☼", 0, 'o'},
    {U"♥♠♣♪♫‼", 0, '*'}, {U"÷", 0, '/'},      {U"≈", 0, '~'},      {U"≡", 0, '='},      {U"√", 0, 'v'},
    {U"¢", 0, 'c'},      {U"¥", 0, 'Y'},      {U"«", 0, '<'},      {U"»", 0, '>'},      {U"¡", 0, '!'},
    {U"¿", 0, '?'},      {U"⌐¬", 0, '-'},     {U"½", 0, '2'},      {U"¼", 0, '4'},      {U"²", 0, '2'},
    {U"ⁿ", 0, 'n'},      {U"ƒ", 0, 'f'},      {U"∞", 0, '8'},      {U"⌂", 0, '^'},      {U"ß", 0, 'B'},
    {U"µ", 0, 'u'},
};

const StandIn* stand_in_for(char32_t c) {
  for (const StandIn& s : stand_ins)
    if (s.characters.find(c) != std::u32string_view::npos) return &s;
  return nullptr;
}

// `utf8` in `codeset`, where the set has it.
std::optional<std::string> convert(iconv_t to_codeset, const std::string& utf8) {
  if (to_codeset == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  iconv(to_codeset, nullptr, nullptr, nullptr, nullptr);
  std::string in = utf8;
  char out[16];
  char* in_at = in.data();
  char* out_at = out;
  std::size_t in_left = in.size(), out_left = sizeof out;
  if (iconv(to_codeset, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) || in_left != 0)
    return std::nullopt;
  if (iconv(to_codeset, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(out, static_cast<std::size_t>(out_at - out));
}

bool is_utf8(std::string_view codeset) {
  std::string name;
  for (const char c : codeset)
    if (c != '-' && c != '_') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name == "UTF8";
}

}  // namespace

std::string locale_codeset() {
  const locale_t users = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (users == static_cast<locale_t>(0)) return "ANSI_X3.4-1968";  // a locale that is not there: C's
  const std::string codeset = nl_langinfo_l(CODESET, users);
  freelocale(users);
  return codeset;
}

Glyphs make_glyphs(const std::string& codeset, const TerminalEntry* entry) {
  if (is_utf8(codeset)) return utf8_glyphs();
  Glyphs glyphs;
  glyphs.utf8 = false;
  // The terminal's line drawing: the pairs of acsc give the byte it takes for each VT100 character.
  const bool line_drawing = entry != nullptr && !entry->smacs.empty() && !entry->rmacs.empty();
  if (line_drawing) {
    glyphs.line_drawing_on = entry->smacs;
    glyphs.line_drawing_off = entry->rmacs;
    glyphs.line_drawing_enable = entry->enacs;
  }
  auto line_drawing_byte = [&](char name) -> std::optional<char> {
    if (!line_drawing || name == 0) return std::nullopt;
    const std::string& acsc = entry->acsc;
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
      if (acsc[i] == name) return acsc[i + 1];
    return std::nullopt;
  };
  const iconv_t to_codeset = iconv_open(codeset.c_str(), "UTF-8");
  for (int code = 0; code < 256; ++code) {
    const auto cp = static_cast<std::uint8_t>(code);
    const char32_t c = code == 0 ? U' ' : console::cp437_to_unicode(cp);
    std::string& text = glyphs.text[cp];
    if (c >= 0x20 && c < 0x7F) {
      text = std::string(1, static_cast<char>(c));
    } else if (const std::optional<std::string> own = convert(to_codeset, console::cp437_to_utf8(cp))) {
      text = *own;
    } else if (const StandIn* stand_in = stand_in_for(c)) {
      const std::optional<char> drawn = line_drawing_byte(stand_in->line_drawing);
      text = std::string(1, drawn ? *drawn : stand_in->ascii);
      glyphs.line_drawing[cp] = drawn.has_value();
    } else {
      text = "?";  // a letter the character set lacks
    }
  }
  if (to_codeset != reinterpret_cast<iconv_t>(-1)) iconv_close(to_codeset);
  return glyphs;
}

const Glyphs& utf8_glyphs() {
  static const Glyphs glyphs = [] {
    Glyphs g;
    for (int code = 0; code < 256; ++code)
      g.text[code] = console::cp437_to_utf8(static_cast<std::uint8_t>(code ? code : ' '));
    return g;
  }();
  return glyphs;
}

}  // namespace host::terminal
