/*
 * Pins down how text is measured in columns, by bytes and by UTF-8 characters. The cases cover
 * color codes, which take no column, the check whether text exceeds a width, and the blanks at
 * which a line may break.
 */
#include "quote/window/column_measure.h"

#include <gtest/gtest.h>

#include <string>

#include "quote/output/quote_testing.h"

namespace {

using quote_testing::Readable;

constexpr ColumnCount kBytes = ColumnCount::kBytes;
constexpr ColumnCount kUtf8 = ColumnCount::kUtf8;

struct ShownCase {
  ColumnCount count;
  std::string text;
  std::size_t columns;
};

TEST(ShownColumns, ColorCodesTakeNone) {
  // In the first case with text, ^C3 and ^C0 take nothing, which leaves JD> and a blank: 4
  // columns.
  const ShownCase cases[] = {
      {kBytes, "", 0},
      {kBytes,
       "\x03"
       "3JD>\x03"
       "0 ",
       4},
      {kBytes,
       "\x03"
       "9x\x03",
       4},  // ^C9 and a last ^C take their columns
      {kBytes,
       "\x03\x03"
       "1a",
       2},  // the first ^C is no code, the second is
      {kBytes,
       std::string(40, 'a') +
           "\x03"
           "7" +
           std::string(40, 'b'),
       80},
      {kUtf8,
       "\x03"
       "1日本",
       4},
      {kUtf8,
       "e\u0301\x03"
       "2",
       1},
  };
  for (const ShownCase& c : cases) EXPECT_EQ(ShownColumns(c.text, c.count), c.columns) << Readable(c.text);
}

TEST(WiderThan, MeasuresOnlyTheFront) {
  EXPECT_FALSE(WiderThan(kBytes, "abc", 3));
  EXPECT_TRUE(WiderThan(kBytes, "abcd", 3));
  EXPECT_TRUE(WiderThan(kBytes, "", -1));  // no room: any text is too wide
  EXPECT_FALSE(WiderThan(kUtf8, "日本", 4));
  EXPECT_TRUE(WiderThan(kUtf8, "日本語", 4));
  EXPECT_FALSE(WiderThan(kUtf8, "éé", 2));  // four bytes, two columns
  // The first 65 bytes already settle this answer, whatever the length of the rest.
  EXPECT_TRUE(WiderThan(kUtf8, std::string(1 << 20, 'x'), 64));
}

TEST(IsLoneBlank, ABlankBearingAMarkIsNoBreak) {
  EXPECT_TRUE(IsLoneBlank(kBytes, "a b", 1));
  EXPECT_TRUE(IsLoneBlank(kUtf8, "a b", 1));
  // U+0301 joins the blank at byte 1 into one character, so a break there would strand the mark.
  EXPECT_FALSE(IsLoneBlank(kUtf8, "a \u0301b", 1));
  EXPECT_FALSE(IsLoneBlank(kBytes, "abc", 1));
}

}  // namespace
