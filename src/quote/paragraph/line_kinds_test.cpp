/*
 * Runs ClassifyLine on single message lines and checks the LineFacts it fills in: quote prefix and
 * key, kept lines and list items, expanded text, and the counts that color codes affect. Most
 * tests walk a table with one fresh LineFacts per row and stream the input line into the failure
 * message. The tab test instead reuses one LineFacts across its calls, and the last test compares
 * a long line with its own beginning.
 */
#include "quote/paragraph/line_kinds.h"

#include <gtest/gtest.h>

namespace {

struct PrefixCase {
  std::string line;
  // Blanks, initials and color codes before and between the marks belong to the prefix, as does a
  // blank after the last one.
  std::string prefix;  // text[0, prefixEnd)
  // The prefix without its blanks and color codes, so "CK>  FVD>" gives "CK>FVD>".
  std::string key;
  // Offset in bytes just past the first ">", whatever precedes it: in " VO> > text" one blank and
  // two letters put it at 4, and a color code adds two bytes. It is 0 when the line has no prefix.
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
      {"\x03"
       "1> colored",
       "\x03"
       "1> ",
       ">", 3},
      {"> I> think", "> I> ", ">I>", 1},
      {">> Q>3 a word that looks like a group", ">> ", ">>", 1},
      // No blank after the last ">": a prefix when its groups hold no
      // letter or begin with capitals, else only up to a group a blank follows.
      {">>x", ">>", ">>", 1},
      {"> >text", "> >", ">>", 1},
      {" BA>use the Exec() call", " BA>", "BA>", 4},
      {"CK>  FVD>I want", "CK>  FVD>", "CK>FVD>", 3},
      {"ab>once in a message", "", "", 0},
      {"\x8E\x9A>capitals of code page 437", "\x8E\x9A>", "\x8E\x9A>", 3},
      {"\x84"
       "b>small letters",
       "", "", 0},
      {"> ab>once", "> ", ">", 1},
      {">    > four blanks between groups", "> ", ">", 1},
  };
  for (const PrefixCase& c : cases) {
    LineFacts facts;
    ClassifyLine(c.line, false, facts);
    // prefixEnd counts bytes of facts.text, which can differ from c.line once tabs are expanded.
    EXPECT_EQ(facts.text.substr(0, facts.prefixEnd), c.prefix) << c.line;
    EXPECT_EQ(facts.prefixKey, c.key) << c.line;
    EXPECT_EQ(facts.markEnd, c.markEnd) << c.line;
  }
}

struct KindCase {
  std::string line;
  bool keptAlone;
  bool listItem;
  // Column where the item's words begin, with indent, marker and blank counted: "  12) twelfth"
  // gives 2 + 3 + 1 = 6. It is 0 for a line that is no list item.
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
  ClassifyLine(
      "ab\tc\x03"
      "1\td  \t ",
      false, facts);
  // Tab stops stand eight columns apart. The first tab fills columns 2 to 7; "c" ends at column 9,
  // so the second adds seven blanks, where counting the two code bytes would give five.
  EXPECT_EQ(facts.text,
            "ab      c\x03"
            "1       d");  // the code takes no column
  EXPECT_TRUE(facts.heldTab);
  ClassifyLine(
      "  \x03"
      "2  ",
      false, facts);
  // A line holding only blanks and codes counts as blank, although its text is not empty: blanks
  // before the code stay and those after it go.
  EXPECT_TRUE(facts.blank);
  EXPECT_EQ(facts.text,
            "  \x03"
            "2");
  ClassifyLine("-- ", false, facts);
  EXPECT_TRUE(facts.dashDash);
  ClassifyLine(" * Origin: A BBS (1:2/3)", false, facts);
  EXPECT_TRUE(facts.origin);
  ClassifyLine("--- Mail 1.0", false, facts);
  EXPECT_TRUE(facts.tear);
}

struct CodedCase {
  std::string line;
  bool keptAlone;
  std::size_t columns;
  std::size_t firstWordColumns;
  // The digit inside a color code does not count, so a first word that is only a code gives false.
  bool firstWordHasLetterOrDigit;
  // True for "x\x03" followed by "9", because that pair is no color code and both of its bytes
  // take a column.
  bool bytesAreColumns;
  // True also when a word is nothing but a code. A code before or inside a word's letters does not
  // set it.
  bool codeEndsAWord;
};

// Codes take no column and leave a run of blanks whole; blanks that only
// a code follows are no run.
TEST(ClassifyLine, ReadsLinesWithColorCodes) {
  const CodedCase cases[] = {
      {"\x03"
       "3sysop you on software",
       false, 21, 5, true, false, false},
      {"word   \x03"
       "1",
       false, 7, 4, true, false, true},
      {"a  \x03"
       "1 b",
       true, 5, 1, true, false, true},
      {"\x03"
       "1  word more",
       false, 11, 0, false, false, true},
      {"x\x03"
       "9 y",
       false, 5, 3, true, true, false},
      {":-) \x03"
       "2:-( ;-)",
       true, 11, 3, false, false, false},
      {"co\x03"
       "4lor\x03"
       "0ed words \x03"
       "1here",
       false, 18, 7, true, false, false},
  };
  for (const CodedCase& c : cases) {
    // The rows hold ASCII only, so both charsets must give the same facts.
    for (bool utf8 : {false, true}) {
      LineFacts facts;
      ClassifyLine(c.line, utf8, facts);
      EXPECT_EQ(facts.keptAlone, c.keptAlone) << c.line;
      EXPECT_EQ(facts.columns, c.columns) << c.line;
      EXPECT_EQ(facts.firstWordColumns, c.firstWordColumns) << c.line;
      EXPECT_EQ(facts.firstWordHasLetterOrDigit, c.firstWordHasLetterOrDigit) << c.line;
      EXPECT_EQ(facts.bytesAreColumns, c.bytesAreColumns) << c.line;
      EXPECT_EQ(facts.codeEndsAWord, c.codeEndsAWord) << c.line;
    }
  }
}

// A line too long for the copy without codes is read a byte at a time,
// to the same facts.
TEST(ClassifyLine, ReadsALongColoredLineAsAShortOne) {
  std::string words;
  std::size_t codes = 0;
  // Each round adds seven bytes, four letters, a two-byte code and a blank, so 86 rounds reach 602
  // bytes.
  for (; words.size() < 600; ++codes)
    words +=
        "w\x03"
        "2ord ";
  // A trailing blank would be dropped from the text and put the expected column count one too
  // high.
  words.pop_back();
  LineFacts longFacts;
  ClassifyLine(words, false, longFacts);
  LineFacts shortFacts;
  // Sixty bytes are eight whole words and "w", code, "o", so the cut does not split a code.
  ClassifyLine(words.substr(0, 60), false, shortFacts);
  EXPECT_EQ(longFacts.firstWordColumns, 4u);
  EXPECT_EQ(longFacts.keptAlone, shortFacts.keptAlone);
  // Pins the value itself, since the comparison above would also pass if both lines were wrongly
  // kept.
  EXPECT_FALSE(longFacts.keptAlone);
  EXPECT_EQ(longFacts.columns, words.size() - 2 * codes);
}

}  // namespace
