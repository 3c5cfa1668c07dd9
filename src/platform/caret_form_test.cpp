/*
 * Checks both ends of the control range, DEL, and bytes that are not controls.
 */
#include "platform/caret_form.h"

#include <gtest/gtest.h>

namespace {

TEST(CaretFormTest, ControlBytesBecomeTwoPrintableBytes) {
  const struct {
    unsigned char byte;
    bool control;
    char letter;
  } cases[] = {{0, true, '@'},  {27, true, '['},  {31, true, '_'}, {127, true, '?'},
               {' ', false, 0}, {0x80, false, 0}, {0xFF, false, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsControlByte(c.byte), c.control) << int(c.byte);
    // CaretLetter is defined for control bytes only, so the other rows' letter 0 is never
    // compared.
    if (c.control) {
      EXPECT_EQ(CaretLetter(c.byte), c.letter) << int(c.byte);
    }
  }
}

}  // namespace
