// The lines the host writes itself (to standard error, or on a terminal that is too small), fitted to the
// width of the terminal they are shown on, so that none wraps in the middle of a word.
#pragma once

#include <string>
#include <string_view>

namespace host {

// `text` with every line wider than `width` columns broken at the last blank that fits (a word wider than a
// line where it must); `width` 0 leaves it as it is. Lines end as in `text` ("\n", or "\r\n" with `crlf`).
std::string fit_to_width(std::string_view text, int width, bool crlf = false);

// `value` as a message shows it: bytes outside printable ASCII as \xNN, so the message stays one line and sends
// nothing but text to the terminal.
std::string printable(std::string_view value);

// The columns of the terminal `fd` is; 0 when it is not a terminal (a file or a pipe keeps long lines).
int terminal_width(int fd);

}  // namespace host
