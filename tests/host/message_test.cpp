#include "host/message.h"

#include <gtest/gtest.h>

namespace {

TEST(HostMessage, FitsTheWidthAtWordBoundaries) {
  struct Case {
    const char* text;
    int width;
    const char* fitted;
  };
  for (const Case& c : {
           Case{"one two three\n", 80, "one two three\n"},
           Case{"one two three\n", 0, "one two three\n"},  // not a terminal
           Case{"one two three\n", 7, "one two\nthree\n"},
           Case{"one two three\n", 8, "one two\nthree\n"},          // the blanks at a break go
           Case{"abcdefghij kl\nmn", 4, "abcd\nefgh\nij\nkl\nmn"},  // a word longer than a line
           Case{"abc def", 7, "abc def"},                           // exactly as wide: kept
       }) {
    EXPECT_EQ(host::fit_to_width(c.text, c.width), c.fitted) << c.text << " at " << c.width;
  }
  EXPECT_EQ(host::fit_to_width("Please enlarge it", 8, true), "Please\r\nenlarge\r\nit");
}

}  // namespace
