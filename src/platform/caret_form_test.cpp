/*
 * Tries the edges: bytes 0, 31 and 127 change, while space, 0x80 and 0xFF do not.
 */
#include "platform/caret_form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CaretFormTest, ControlBytesBecomeTwoPrintableBytes) {
  EXPECT_EQ(CaretForm(std::string("a\0b", 3)), "a^@b");
  EXPECT_EQ(CaretForm("\x1b\x1f\x7f\x80\xff "), "^[^_^?\x80\xff ");
}

}  // namespace
