/*
 * Runs ClassifyLine on one line at a time, with utf8 false throughout, and checks the LineFacts it
 * fills in. The first two tests walk tables and stream the input line into each failure message,
 * so a broken row names itself. The last test passes one LineFacts through several calls, so it
 * also relies on a call replacing the text an earlier one left.
 */
#include "quote/line_kinds.h"

#include <gtest/gtest.h>

namespace {

struct PrefixCase {
  std::string line;
  std::string prefix;  // text[0, prefixEnd)
  std::string key;
  // Counts bytes of the text, color code included: "\x03" "1> " gives 3, although the key is just
  // ">".
  std::size_t markEnd;
};

TEST(ClassifyLine, FindsQuotePrefixes) {
  const PrefixCase cases[] = {
      {"> text", "> ", ">", 1},
      {">> text", ">> ", ">>", 1},
      {"> > > text", "> > > ", ">>>", 1},
      {"JD> text", "JD> ", "JD>", 3},
      {"JD>> text", "JD>> ", "JD>>", 3},
      {" VO> > text", " VO> > ", "VO>>", 4},
      {"   > three blanks before", "   > ", ">", 4},
      {"    > four blanks: not quoted", "", "", 0},
      {"cat>file", "", "", 0},
      {"ABCD> four letters", "", "", 0},
      {">", ">", ">", 1},
      {"\x03" "1> colored", "\x03" "1> ", ">", 3},
      {"> I> think", "> I> ", ">I>", 1},
      {">> Q>3 a word that looks like a group", ">> ", ">>", 1},
      {">>x", "", "", 0},
  };
  for (const PrefixCase& c : cases) {
    // Fresh for each row, so a field that ClassifyLine failed to set could not pass on the
    // previous row's value.
    LineFacts facts;
    ClassifyLine(c.line, false, facts);
    EXPECT_EQ(facts.text.substr(0, facts.prefixEnd), c.prefix) << c.line;
    EXPECT_EQ(facts.prefixKey, c.key) << c.line;
    EXPECT_EQ(facts.markEnd, c.markEnd) << c.line;
  }
}

struct KindCase {
  std::string line;
  bool keptAlone;
  bool listItem;
  // Includes the item's own indent: "  12) twelfth" gives 2 blanks + 3 for "12)" + 1 blank = 6.
  std::size_t itemTextIndent;
};

TEST(ClassifyLine, TellsKeptLinesAndListItems) {
  const KindCase cases[] = {
      {"plain words of prose", false, false, 0},
      {"a\tb", true, false, 0},
      {"Name   Node", true, false, 0},
      {"two  blanks are fine", false, false, 0},
      {":-)", true, false, 0},
      {"Hi :-)", true, false, 0},
      {"+------+------+", true, false, 0},
      {"1. first", false, true, 3},
      {"  12) twelfth", false, true, 6},
      {"a) letter", false, true, 3},
      {"(a) letter", false, true, 4},
      {"[1] note", false, true, 4},
      {"- dash", false, true, 2},
      {"* star", false, true, 2},
      {"+ plus", false, true, 2},
      {"1.5 is a number", false, false, 0},
      {"A) capital", false, false, 0},
      {"ab) two letters", false, false, 0},
  };
  for (const KindCase& c : cases) {
    LineFacts facts;
    ClassifyLine(c.line, false, facts);
    EXPECT_EQ(facts.keptAlone, c.keptAlone) << c.line;
    EXPECT_EQ(facts.listItem, c.listItem) << c.line;
    EXPECT_EQ(facts.itemTextIndent, c.itemTextIndent) << c.line;
  }
}

TEST(ClassifyLine, ExpandsTabsAndDropsTrailingBlanks) {
  LineFacts facts;
  // The first tab goes from column 2 to 8, six blanks; "c" then ends at 9, so the second adds
  // seven to reach 16. Counting the code's two bytes would give five. The literal is split because
  // \x would otherwise take the "1" as a hex digit.
  ClassifyLine("ab\tc\x03" "1\td  \t ", false, facts);
  EXPECT_EQ(facts.text, "ab      c\x03" "1       d");  // the code takes no column
  EXPECT_TRUE(facts.heldTab);
  // A blank line need not have empty text: blanks before the color code stay, and only those after
  // it go.
  ClassifyLine("  \x03" "2  ", false, facts);
  EXPECT_TRUE(facts.blank);
  EXPECT_EQ(facts.text, "  \x03" "2");
  ClassifyLine("-- ", false, facts);
  EXPECT_TRUE(facts.dashDash);
  ClassifyLine(" * Origin: A BBS (1:2/3)", false, facts);
  EXPECT_TRUE(facts.origin);
  ClassifyLine("--- Mail 1.0", false, facts);
  EXPECT_TRUE(facts.tear);
}

}  // namespace
