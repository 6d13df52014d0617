// Readable names for the cases of parameterised tests, so that a failure says which case it was.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// A test name for typed keys or any text: letters and digits as they are, a blank, Enter, Backspace and Esc by
// name, the punctuation of dates and times ("/:-_.,") as separators, any other character in hex ("x3B");
// "nothing" for an empty text.
std::string case_name(std::string_view text);

}  // namespace testing_support
