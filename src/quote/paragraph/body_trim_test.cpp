// --quote-depth and --signature=drop: which lines are left out (a table of
// signatures and taglines), and depth 1 to 3 on a reply to a reply to a
// reply in a framed style by both rule sets and in an initials style,
// through the quote job, a range of lines and Preview.
#include "quote/paragraph/body_trim.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "config/config.h"
#include "quote/output/quote_testing.h"
#include "quote/output/test_run.h"

namespace {

using namespace quote_testing;
using Lines = std::vector<std::string>;

// One message body and the lines expected to stay once the signature is dropped. The label ends
// the test's name, so it must be unique and hold just letters, digits or underscores.
struct SignatureCase {
  const char* label;
  Lines body;
  Lines kept;
};

// GoogleTest finds this by argument-dependent lookup and shows the label for a case, where it
// would otherwise dump the struct's bytes.
void PrintTo(const SignatureCase& c, std::ostream* os) { *os << c.label; }

class SignatureTest : public testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, DropLeavesOutTheSendersOwn) {
  const SignatureCase& c = GetParam();
  // Depth 0 keeps every quote level, so a missing line can come from the signature and tagline
  // rules alone.
  EXPECT_EQ(TrimmedLines(c.body, {0, true, false}), c.kept);
  // Kept, nothing is left out.
  EXPECT_EQ(TrimmedLines(c.body, {0, false, false}), c.body);
}

// Nine lines after "-- " run on too long for a signature: the case that joins them expects the
// dashes and all nine to stay.
const Lines kNineLines = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Blank lines fare differently by what they follow. In SignatureAndTagline the blank after "John"
// goes with the signature, which runs on to "--- "; in TaglineBeforeTearAndOrigin the blanks on
// both sides stay, as just the tagline is taken out. A quoted line ends a signature too, so "JD>
// quoted on" is kept.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SignatureTest,
    testing::Values(
        SignatureCase{"SignatureAtTheEnd", {"Thanks.", "", "-- ", "John Doe", "john@example.org"}, {"Thanks.", ""}},
        SignatureCase{"SignatureBeforeAQuote", {"Hi.", "-- ", "John", "JD> quoted on"}, {"Hi.", "JD> quoted on"}},
        SignatureCase{"NoSignature", {"Thanks.", "", "John"}, {"Thanks.", "", "John"}},
        SignatureCase{"DashesMidMessageAreNoSignature", Join({"Before.", "-- "}, kNineLines),
                      Join({"Before.", "-- "}, kNineLines)},
        SignatureCase{"QuotedSignatureStays",
                      {"JD> text", "JD> -- ", "JD> Jane", "Mine."},
                      {"JD> text", "JD> -- ", "JD> Jane", "Mine."}},
        SignatureCase{"TearAndOriginStayAfterTheSignature",
                      {"Bye.", "-- ", "John", "--- Mystic", " * Origin: Home (1:2/3)"},
                      {"Bye.", "--- Mystic", " * Origin: Home (1:2/3)"}},
        SignatureCase{"TaglineBeforeTearAndOrigin",
                      {"Bye.", "", "... Tagline here", "", "--- Mystic", " * Origin: Home (1:2/3)"},
                      {"Bye.", "", "", "--- Mystic", " * Origin: Home (1:2/3)"}},
        SignatureCase{"TaglineAtTheEnd", {"Bye.", "... I came, I saw, I quoted.", ""}, {"Bye.", ""}},
        SignatureCase{"SignatureAndTagline", {"Bye.", "-- ", "John", "", "--- ", "... tag"}, {"Bye.", "--- "}},
        SignatureCase{"DotsThatAreNotLastStay", {"... so I said.", "And left."}, {"... so I said.", "And left."}},
        SignatureCase{"QuotedTaglineStays", {"Bye.", "JD> ... tag"}, {"Bye.", "JD> ... tag"}},
        SignatureCase{"EllipsisWithoutABlankStays", {"Bye.", "...tag"}, {"Bye.", "...tag"}}),
    [](const testing::TestParamInfo<SignatureCase>& p) { return std::string(p.param.label); });

// A reply to a reply to a reply: the sender's words, what AB wrote, what
// CD wrote before that and what EF wrote first.
const Lines kThread = {
    "I agree.", "", "AB> Me too.", "AB>> Is it fixed?", "AB>>> It broke", "AB>>> again.", "AB>> Anyone?",
    "AB> Yes.", "", "Bye."};

// reflow picks the rule set and style the look: the 'A' cases expect padded lines, the 'B' cases
// bare ones behind an initials prefix.
struct DepthCase {
  const char* label;
  int depth;
  char style;
  Reflow reflow;
  Lines body;  // the quote without its header and footer lines
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.label; }

class QuoteDepthTest : public testing::TestWithParam<DepthCase> {
 protected:
  // Options and configuration outlive a single test, so a depth or style left set here would
  // change the tests that run next.
  void TearDown() override {
    TestOptions() = ProgramOptions{};
    ResetTestConfiguration();
  }
};

// Style A with empty header and footer lines; B an initials style.
void UseStyles() {
  ResetTestConfiguration();
  // The B.prefix line makes style B write " %i> " before the sender's own lines, which comes out
  // as " JD> " in the expected bodies.
  std::string config = "4701\r\nSig\r\n\r\n\r\nBag\r\n\r\n\r\nB.prefix= %i> \r\n";
  TextReader reader = TextReaderOnBytes(config, FileRole::kConfiguration);
  ReadConfigurationFrom(reader, Charset::kCp437, TestConfiguration());
}

Lines BodyOf(const std::string& quote) {
  Lines lines = SplitCrlf(quote);
  // With fewer than two lines begin() + 1 would pass end() - 1 and the range would be invalid;
  // exactly two lines give an empty body.
  if (lines.size() < 2) return {};
  return Lines(lines.begin() + 1, lines.end() - 1);
}

Lines Framed(const Lines& lines) {
  Lines padded;
  for (const std::string& line : lines) padded.push_back(Padded(line));
  return padded;
}

// Quotes one thread at the case's depth. At depth 2 the lines at levels 2, 3, 3 and 2 form one
// run, which becomes a single "AB> [...]": the mark keeps the one level still allowed. The
// initials style adds a level of its own, so there it reads "AB>> [...]".
TEST_P(QuoteDepthTest, LeavesOutDeeperLinesWithOneMark) {
  const DepthCase& c = GetParam();
  UseStyles();
  TestOptions().quoteDepth = c.depth;
  TestOptions().reflow = c.reflow;
  Lines body = BodyOf(Quote(Message(kThread), c.style));
  EXPECT_EQ(body, c.body) << ReadableLines(body);
  // The classic rules' engines agree: the fast one steps aside.
  EXPECT_EQ(Quote(Message(kThread), c.style), Quote(Message(kThread), c.style, {}, QuoteEngine::kGeneral));
}

INSTANTIATE_TEST_SUITE_P(
    Depths, QuoteDepthTest,
    testing::Values(
        DepthCase{"OneClassic", 1, 'A', Reflow::kClassic, Framed({"I agree.", "", "[...]", "", "Bye."})},
        DepthCase{"TwoClassic", 2, 'A', Reflow::kClassic,
                  Framed({"I agree.", "", "AB> Me too.", "AB> [...]", "AB> Yes.", "", "Bye."})},
        DepthCase{"ThreeClassic", 3, 'A', Reflow::kClassic,
                  Framed({"I agree.", "", "AB> Me too.", "AB>> Is it fixed?", "AB>> [...]", "AB>> Anyone?", "AB> Yes.",
                          "", "Bye."})},
        DepthCase{"OneParagraphs", 1, 'A', Reflow::kParagraphs, Framed({"I agree.", "", "[...]", "", "Bye."})},
        DepthCase{"ThreeParagraphs", 3, 'A', Reflow::kParagraphs,
                  Framed({"I agree.", "", "AB> Me too.", "AB>> Is it fixed?", "AB>> [...]", "AB>> Anyone?", "AB> Yes.",
                          "", "Bye."})},
        DepthCase{"OneInitials", 1, 'B', Reflow::kClassic, {" JD> I agree.", "", " JD> [...]", "", " JD> Bye."}},
        DepthCase{"TwoInitials",
                  2,
                  'B',
                  Reflow::kClassic,
                  {" JD> I agree.", "", "AB>> Me too.", "AB>> [...]", "AB>> Yes.", "", " JD> Bye."}},
        DepthCase{"ThreeInitials",
                  3,
                  'B',
                  Reflow::kClassic,
                  {" JD> I agree.", "", "AB>> Me too.", "AB>>> Is it fixed?", "AB>>> [...]", "AB>>> Anyone?",
                   "AB>> Yes.", "", " JD> Bye."}}),
    [](const testing::TestParamInfo<DepthCase>& p) { return std::string(p.param.label); });

TEST(QuoteDepthLinesTest, PrefixesAreCountedAsTheParagraphRulesReadThem) {
  // " VO> >" is two levels, so its mark keeps " VO>"; blanks or colour
  // codes in a prefix stay in the mark as written.
  EXPECT_EQ(TrimmedLines({" VO> > deep", " VO> > deeper", " VO> mine"}, {2, false, false}),
            (Lines{" VO> [...]", " VO> mine"}));
  // The "\x03" literal is closed before the digit 3, or the digit would be read as part of the hex
  // escape. The first two lines make one run, whose mark takes its prefix from the first; the
  // empty line ends that run, so ">> c" gets a mark of its own.
  EXPECT_EQ(TrimmedLines({"\x03"
                          "3>> a",
                          ">> b", "", ">> c"},
                         {2, false, false}),
            (Lines{"\x03"
                   "3> [...]",
                   "", "> [...]"}));
  EXPECT_EQ(TrimmedLines({"No quote at all."}, {1, false, false}), (Lines{"No quote at all."}));
}

// Derived for TearDown alone: these tests are TEST_F and have no parameter, so GetParam must not
// be called in them.
class TrimRunTest : public QuoteDepthTest {};

TEST_F(TrimRunTest, RangeOfLinesIsTrimmedWithinItself) {
  UseStyles();
  TestOptions().quoteDepth = 2;
  TestOptions().dropSignature = true;
  std::string message = Message(Join(kThread, {"-- ", "John"}));
  // Lines 4 to 12: from "AB>> Is it fixed?" through the signature.
  Lines body = BodyOf(Quote(message, 'A', {4, 12}));
  // Of the twelve lines, 4 to 7 are two or more levels deep and become one mark, though their run
  // opens the range; 11 and 12 go as the signature.
  EXPECT_EQ(body, Framed({"AB> [...]", "AB> Yes.", "", "Bye."})) << ReadableLines(body);
}

TEST_F(TrimRunTest, PreviewShowsWhatTheFileHolds) {
  UseStyles();
  TestOptions().quoteDepth = 1;
  TestOptions().dropSignature = true;
  std::string message = Message(Join(kThread, {"-- ", "John", "... tag"}));
  for (char style : {'2', 'B'}) {
    std::string file = Quote(message, style);
    std::string shown;
    // Puts a line end after each line shown, so that the preview can be compared with the file as
    // one text.
    PreviewLineFn preview = [&shown](std::string_view line) {
      shown += std::string(line) + "\r\n";
      return true;
    };
    QuoteSession session = TestSession();
    session.messageFile = TextReaderOnBytes(message, FileRole::kMessage);
    session.chosenStyle = style;
    session.previewMode = true;
    RunQuoteJob(session, preview);
    EXPECT_EQ(Readable(shown), Readable(file)) << style;
    // Equal outputs would also come from a signature left in both, so its absence is checked by
    // itself.
    EXPECT_EQ(file.find("John"), std::string::npos) << Readable(file);
  }
}

TEST_F(TrimRunTest, OptionComesBeforeTheSetting) {
  UseStyles();
  TestConfiguration().quoteDepth = 1;
  TestConfiguration().dropSignature = true;
  EXPECT_EQ(TestRun().quoteDepth, 1);
  EXPECT_TRUE(TestRun().dropSignature);
  TestOptions().quoteDepth = 3;
  // An option of false must beat a setting of true, so an option not given has to differ from one
  // given as false.
  TestOptions().dropSignature = false;
  EXPECT_EQ(TestRun().quoteDepth, 3);
  EXPECT_FALSE(TestRun().dropSignature);
}

}  // namespace
