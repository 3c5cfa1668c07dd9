/*
 * Checks the compile-time literals against hand-written bytes, then the run-time conversions in
 * both directions.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437Test, LiteralsBecomeCodePageBytes) {
  EXPECT_EQ("┌─┐"_cp, std::string_view("\xDA\xC4\xBF"));
  EXPECT_EQ("␛[0m"_cp, std::string_view("\x1b[0m"));
  // The literal is split because "\x037" would be read as a single hex escape.
  EXPECT_EQ("␃7│o│"_cp, std::string_view("\x03"
                                         "7\xB3o\xB3"));
  EXPECT_EQ("▀▄█░■"_cp, std::string_view("\xDF\xDC\xDB\xB0\xFE"));
  EXPECT_EQ("▲▼"_cp, std::string_view("\x1E\x1F"));
  EXPECT_EQ("╒═╕╘╛"_cp, std::string_view("\xD5\xCD\xB8\xD4\xBE"));
  EXPECT_EQ(""_cp.size(), 0u);
}

TEST(Cp437Test, EveryByteSurvivesARoundTrip) {
  std::string all;
  // Bytes 1 to 31 become glyphs such as U+2665 on the way out and are found again by ByteOf's
  // table search.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(cp437::FromUtf8(cp437::ToUtf8(all)), all);
}

TEST(Cp437Test, ControlsCanPassUnchanged) {
  EXPECT_EQ(cp437::ToUtf8("\x1b[1m\xDB\r\n", true), "\x1b[1m\u2588\r\n");
  EXPECT_EQ(cp437::ToUtf8("\x03"), "\u2665");
  EXPECT_EQ(cp437::FromUtf8("\u20AC"), "?");  // the euro sign has no byte
}

}  // namespace
