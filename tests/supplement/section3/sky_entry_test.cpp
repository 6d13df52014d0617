/*
 * Checks the rules for sky entries without a screen or a device. check_sky_entry judges one
 * complete code, while answer_sky_entry lays the typed text over the field text, judges the result
 * and may rewrite the field through its reference argument. The answer to an entry therefore
 * depends on the entries before it, and the caller has to pass the same field string from one call
 * to the next.
 */
#include "supplement/section3/sky_entry.h"

#include <gtest/gtest.h>

namespace {

using namespace supplement::section3;

TEST(CheckSkyEntry, CodesHeightsAndSuffixes) {
  struct Case {
    const char* entry;
    bool valid;
  };
  // The height takes exactly three characters, so BKN30 fails although 30 would be a usable
  // number. It must also round to more than zero: 0.6 becomes 1 and passes, 0.5 becomes 0 and
  // fails like 000. Reading stops at the first character that is no digit, so 1X0 counts as 1 and
  // X10 as 0.
  for (const auto& c : {
           Case{"VV003", true},
           Case{"FEW030", true},
           Case{"SCT250", true},
           Case{"BKN030CB", true},
           Case{"OVC010TCU", true},
           Case{"OVC000", false},
           Case{"BKN30", false},
           Case{"FEW030XX", false},
           Case{"SKC", false},
           Case{"BKN030 CB", false},
           Case{"VV000", false},
           Case{"FEW003CB", true},
           Case{"BKN030TCU", true},
           Case{"BKN030CBX", false},
           Case{"OVC010TC", false},
           Case{"XYZ003", false},
           Case{"BKN", false},
           Case{"OVC0100", false},
           // The height is read as a decimal number and rounded, halves to even.
           Case{"OVC0.6", true},
           Case{"OVC0.5", false},
           Case{"OVC1.5", true},
           Case{"OVC 1 ", true},
           Case{"OVC-01", false},
           Case{"OVC+01", true},
           Case{"OVC1X0", true},
           Case{"OVCX10", false},
           Case{"OVC   ", false},
       }) {
    EXPECT_EQ(check_sky_entry(c.entry), c.valid) << c.entry;
  }
}

TEST(AnswerSkyEntry, PassesOfTheEntryLoop) {
  struct Case {
    const char* field_before;
    const char* typed;
    bool accepted;
    const char* message;
    const char* field_after;
  };
  // The typed text covers the field from the left: xyz over OVC003 gives XYZ003, which is rejected
  // and becomes the field text. Typing xyz again gives the same text as the field, so no message
  // follows. CLR passes only if nothing but blanks stands behind it.
  for (const auto& c : {
           Case{"OVC003", "CLR", false, "IMPROPER CHARACTER AFTER CLR", "OVC003"},
           Case{"OVC003", "CLR   ", true, "", "OVC003"},
           Case{"OVC003", "clr   ", true, "", "OVC003"},
           Case{"OVC003", "  CLR   ", true, "", "OVC003"},
           Case{"OVC003", "", false, "", "OVC003"},        // Enter alone: the field text itself
           Case{"OVC003", "      ", false, "", "OVC003"},  // a blanked field: empty entry
           Case{"OVC003", "BKN", false, "", "OVC003"},     // BKN003 is valid and changes nothing
           Case{"OVC003", "xyz", false, "INVALID SKY CODE SYMBOL: XYZ003", "XYZ003"},
           Case{"XYZ003", "xyz", false, "", "XYZ003"},  // the same rejected text again
           Case{"OVC003", "SKC   ", false, "INVALID SKY CODE SYMBOL: SKC", "SKC"},
           Case{"OVC003", "BKN030 CB", false, "INVALID SKY CODE SYMBOL: BKN030 CB", "BKN030 CB"},
           Case{"OVC003", "CLR0000", false, "IMPROPER CHARACTER AFTER CLR", "OVC003"},
       }) {
    // Each case works on its own copy, because the call may change the string it is given.
    std::string field = c.field_before;
    auto answer = answer_sky_entry(c.typed, field);
    EXPECT_EQ(answer.accepted, c.accepted) << c.typed;
    EXPECT_EQ(answer.message, c.message) << c.typed;
    EXPECT_EQ(field, c.field_after) << c.typed;
  }
}

TEST(AnswerSkyEntry, AValidEntryKeepsTheFieldSoALaterClrStillReadsClr003) {
  std::string field = "OVC003";
  EXPECT_EQ(answer_sky_entry("BKN", field).message, "");
  // CLR covers three characters and the 003 behind them remains, so the entry is not a bare CLR.
  EXPECT_EQ(answer_sky_entry("CLR", field).message, "IMPROPER CHARACTER AFTER CLR");
}

}  // namespace
