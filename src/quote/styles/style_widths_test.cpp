// Every framed style at every window from the narrowest to the widest,
// by both rule sets: each body and footer line exactly as wide as the
// table says its frame is, no header line wider, and every word of the
// message kept in its order. The default window's bytes are the golden
// files' (golden_test.cpp).
#include <gtest/gtest.h>

#include <map>

#include "quote/output/quote_testing.h"
#include "quote/styles/style_table.h"
#include "quote/window/column_measure.h"

namespace {

using namespace quote_testing;

const std::vector<std::string> kBody = {
    "I tried the new settings last night and they worked fine, thank you all.",
    "",
    "The modem on node two still drops the line after 20 minutes, so I will try another cable.",
    "http://example.com/a/very/long/address/that/is/wider/than/any/narrow/window/of/all",
    "Bye",
};

// How far each header line runs past the frame's columns (the shadow's
// column, or the paper's labels 4 columns in); kNameSized: a tab as wide
// as the sender's name.
constexpr long kNameSized = 1000;
const std::map<char, std::vector<long>> kHeaderPastFrame = {
    {'1', {-4, -4, 0}}, {'2', {0}},       {'3', {kNameSized, 0, 1, 1}},       {'4', {0}}, {'5', {0}},
    {'6', {0}},         {'7', {0, 1, 1}}, {'8', {kNameSized, kNameSized, 0}},
};

// The non-blank text of a body line inside its frame.
std::string TextInFrame(const std::string& line, const BuiltStyle& style) {
  std::string inside = line.substr(style.left.size(), line.size() - style.left.size() - style.right.size());
  std::string text;
  for (char c : inside) {
    if (c != ' ') text += c;
  }
  return text;
}

std::string NonBlank(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    for (char c : line) {
      if (c != ' ') text += c;
    }
  }
  return text;
}

long Shown(const std::string& line) { return static_cast<long>(ShownColumns(line, ColumnCount::kBytes)); }

void ExpectWidths(char key, int width, const std::string& message, const std::string& what) {
  const RunContext run = TestRun();
  const BuiltStyle& style = *BuiltStyleOf(run.styles, key);
  ASSERT_EQ(style.window, width);
  // The shadow's column at the right of each framed line.
  long right = style.columns + (style.row->shadowIndent > 0 ? 1 : 0);
  std::vector<std::string> lines = SplitCrlf(Quote(message, key));
  std::size_t header = style.row->headerLines;
  ASSERT_GE(lines.size(), header + style.footerLines) << what;
  std::size_t bodyEnd = lines.size() - style.footerLines;
  const std::vector<long>& tops = kHeaderPastFrame.at(key);
  ASSERT_EQ(tops.size(), header);
  for (std::size_t i = 0; i < header; ++i) {
    if (tops[i] == kNameSized) {
      EXPECT_LE(Shown(lines[i]), style.columns) << what << " header: " << Readable(lines[i]);
    } else {
      EXPECT_EQ(Shown(lines[i]), style.columns + tops[i]) << what << " header: " << Readable(lines[i]);
    }
  }
  std::string text;
  for (std::size_t i = header; i < bodyEnd; ++i) {
    long expected = style.left.empty() ? width : right;
    EXPECT_EQ(Shown(lines[i]), expected) << what << " line " << i + 1 << ": " << Readable(lines[i]);
    text += TextInFrame(lines[i], style);
  }
  EXPECT_EQ(text, NonBlank(kBody)) << what;
  EXPECT_EQ(Shown(lines[bodyEnd]), right) << what << " bottom: " << Readable(lines[bodyEnd]);
  if (style.footerLines == 2) {
    EXPECT_EQ(Shown(lines.back()), right) << what << " shadow: " << Readable(lines.back());
  }
}

TEST(StyleWidths, EveryFrameFollowsTheWindow) {
  const std::string longNames = Crlf({std::string(40, 'N'), "Mon Jun 14 21:35:08 1993"}) + Crlf(kBody);
  for (Reflow rules : {Reflow::kClassic, Reflow::kParagraphs}) {
    for (int width : {30, 40, 63, 64, 65, 79, 120}) {
      ResetTestConfiguration();
      TestOptions().reflow = rules;
      TestOptions().width = width;
      TestOptions().toName = std::string(10, 'T');
      for (char key : std::string_view("12345678")) {
        std::string what = std::string("style ") + key + " at " + std::to_string(width) +
                           (rules == Reflow::kParagraphs ? " by paragraphs" : " classic");
        ExpectWidths(key, width, Message(kBody), what);
        // A 40-byte sender and a recipient: cut where a narrow header cannot show them.
        if (width < kDefaultWidth) ExpectWidths(key, width, longNames, what + ", long names");
      }
    }
  }
  TestOptions() = ProgramOptions{};
  ResetTestConfiguration();
}

// A name is cut on a character boundary, never between a color code's two
// bytes, and only where the header has no room for it.
TEST(StyleWidths, NamesAreCutWhereANarrowHeaderDrawsThem) {
  ResetTestConfiguration();
  TestOptions().width = 30;
  std::string name =
      "ABCDEFGHIJKLMNOPQRS\x03"
      "1TUVWXYZ";
  std::vector<std::string> lines = SplitCrlf(Quote(Crlf({name, "Mon Jun 14 21:35:08 1993", "text"}), '5'));
  // "╔══[■]" and "[ ]══╗" with a blank either side of the name leave 20.
  EXPECT_NE(lines[0].find(" ABCDEFGHIJKLMNOPQRS "), std::string::npos) << Readable(lines[0]);
  EXPECT_EQ(lines[0].find("S\x03"), std::string::npos) << Readable(lines[0]);
  TestOptions().width = kDefaultWidth;
  lines = SplitCrlf(Quote(Crlf({name, "Mon Jun 14 21:35:08 1993", "text"}), '5'));
  EXPECT_NE(lines[0].find(name), std::string::npos) << Readable(lines[0]);
  TestOptions() = ProgramOptions{};
}

}  // namespace
