// The custom styles' header and footer settings: each placeholder in the
// header form and the body form, colour codes, what is not a placeholder
// and the line whose every placeholder came out empty, through the quote
// job and Preview's lines.
#include "quote/styles/custom_lines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "config/config.h"
#include "options/command_line.h"
#include "quote/message/message_reader.h"
#include "quote/output/quote_testing.h"
#include "quote/output/test_run.h"
#include "quote/styles/style_table.h"

namespace {

using namespace quote_testing;

constexpr char kConfig[] = "4701\r\nSig\r\nLINE 3\r\nLINE 4\r\nBag\r\nLINE 6\r\nLINE 7\r\n";
const std::string kBody = "Hello there.\r\n";

struct PlaceholderCase {
  const char* label;
  std::vector<std::string> options;
  std::string header;               // A.header=, as typed
  std::optional<std::string> line;  // the quote's first line; none: left out
};

// GoogleTest finds this by its name and signature and prints the label for a failing case instead
// of the raw struct.
void PrintTo(const PlaceholderCase& c, std::ostream* os) { *os << c.label; }

// Options and configuration are shared by all tests here, so both are put back after each one;
// otherwise a case's settings would reach the next.
class CustomLinesTest : public testing::TestWithParam<PlaceholderCase> {
 protected:
  void TearDown() override {
    TestOptions() = ProgramOptions{};
    ResetTestConfiguration();
  }
};

// Starts from a reset configuration, so settings from an earlier call do not add up. It reads with
// the charset the test options hold at that moment, and QuoteUnder replaces those options but
// leaves the configuration alone. Call this first, then quote as often as needed.
std::string Configured(const std::string& settings) {
  ResetTestConfiguration();
  std::string bytes = std::string(kConfig) + settings;
  TextReader reader = TextReaderOnBytes(bytes, FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  return bytes;
}

// Quotes message under exactly these options. Without preview the whole quote comes back as a
// string; with it the lines go to the callback and the result is empty.
std::string QuoteUnder(const std::vector<std::string>& options, const std::string& message, char style,
                       const PreviewLineFn* preview = nullptr) {
  TestOptions() = ProgramOptions{};
  // An EXPECT, as the ASSERT macros return without a value and cannot be used in a function that
  // returns a string.
  EXPECT_EQ(ParseCommandLine(options, TestOptions()).error, "");
  TextReader reader = MessageReaderOnBytes(message, TestOptions());
  if (preview == nullptr) return QuoteMessageToString(TestRun(), reader, style, {});
  QuoteSession session = TestSession();
  session.messageFile = reader;
  session.chosenStyle = style;
  session.previewMode = true;
  RunQuoteJob(session, *preview);
  return "";
}

const std::vector<std::string> kBodyForm = {"--message-form=body"};

TEST_P(CustomLinesTest, HeaderSetting) {
  const PlaceholderCase& c = GetParam();
  Configured("A.header=" + c.header + "\r\n");
  // Looks at the first option only, so a body form case must list --message-form=body before its
  // other options.
  bool bodyForm = !c.options.empty() && c.options[0] == "--message-form=body";
  std::string message = bodyForm ? kBody : Message({"Hello there."});
  std::vector<std::string> lines = SplitCrlf(QuoteUnder(c.options, message, 'A'));
  ASSERT_FALSE(lines.empty());
  // Left out, line end too: the body comes first.
  EXPECT_EQ(Readable(lines.front()), Readable(c.line.value_or(Padded("Hello there."))));
  EXPECT_EQ(lines.back(), "LINE 4");
  // Header, one body line and footer make three lines; a header left out takes its line end with
  // it, leaving two.
  EXPECT_EQ(lines.size(), c.line ? 3u : 2u);
}

using std::nullopt;
using V = std::vector<std::string>;

// What decides whether a line is left out is its placeholders, not its visible text. In the body
// form "%F %d" after a color code gives no line although the code and blanks remain, while "%f to
// %t" stays because the recipient falls back to ALL, and "%f%%" stays as "%". An empty setting has
// no placeholder to come out empty, so it gives a blank line. The color codes are split into
// separate literals because a hex escape takes in every hex digit after it: "\x03" followed
// directly by 6 would be read as one number.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, CustomLinesTest,
    testing::Values(
        PlaceholderCase{"Sender", {}, "%f", "JOHN DOE #5"}, PlaceholderCase{"FirstName", {}, "Hi %F!", "Hi JOHN!"},
        PlaceholderCase{"RecipientAll", {}, "to %t", "to ALL"},
        PlaceholderCase{"RecipientGiven", V{"--to=Jane Roe"}, "to %t", "to Jane Roe"},
        PlaceholderCase{"Date", {}, "On %d, %f wrote:", "On 06-14-93, JOHN DOE #5 wrote:"},
        PlaceholderCase{"Initials", {}, "[%i]", "[JD]"}, PlaceholderCase{"Percent", {}, "100%% %i", "100% JD"},
        PlaceholderCase{"Quoting", {}, " -=> Quoting %f to %t <=-", " -=> Quoting JOHN DOE #5 to ALL <=-"},
        PlaceholderCase{"FromOption", V{"--from=Ann Lee"}, "%F/%i", "Ann/AL"},
        PlaceholderCase{"DateOption", V{"--date=2003-01-02"}, "%d", "01-02-03"},
        PlaceholderCase{"ColourCodes",
                        {},
                        "\x03"
                        "6>>> \x03"
                        "3%f\x03"
                        "0",
                        "\x03"
                        "6>>> \x03"
                        "3JOHN DOE #5\x03"
                        "0"},
        PlaceholderCase{"UnknownAsTyped", {}, "%x %f %", "%x JOHN DOE #5 %"},
        PlaceholderCase{"NoPlaceholderKept", {}, "", ""},
        PlaceholderCase{"BodyFormFromAndDate", V{"--message-form=body", "--from=Ann Lee", "--date=2003-01-02"},
                        "On %d, %f wrote:", "On 01-02-03, Ann Lee wrote:"},
        PlaceholderCase{"BodyFormNoDate", V{"--message-form=body", "--from=Ann Lee"},
                        "On %d, %f wrote:", "On , Ann Lee wrote:"},
        PlaceholderCase{"BodyFormEveryPlaceholderEmpty", kBodyForm, "%f%d%i", nullopt},
        PlaceholderCase{"BodyFormBlanksAroundEmptyOnes", kBodyForm,
                        "\x03"
                        "3 %F %d",
                        nullopt},
        PlaceholderCase{"BodyFormRecipientNotEmpty", kBodyForm, "%f to %t", " to ALL"},
        PlaceholderCase{"BodyFormPercentIsNotEmpty", kBodyForm, "%f%%", "%"}));

// Uses the parameterized fixture through TEST_F for its TearDown only; GetParam has no value in
// such a test.
TEST_F(CustomLinesTest, FooterSettingsOfBothStylesAndTheLinesTheyReplace) {
  Configured("A.footer=-- %F\r\nB.header=<%i>\r\nB.footer=%d\r\n");
  std::string message = Message({"Hello there."});
  std::vector<std::string> a = SplitCrlf(QuoteUnder({}, message, 'A'));
  EXPECT_EQ(a, (V{"LINE 3", Padded("Hello there."), "-- JOHN"}));
  // The configuration is still the one set above, so both styles are checked against a single set
  // of settings.
  std::vector<std::string> b = SplitCrlf(QuoteUnder({}, message, 'B'));
  // Stops here on an empty quote, where front and back would be undefined.
  ASSERT_GE(b.size(), 2u);
  EXPECT_EQ(b.front(), "<JD>");
  EXPECT_EQ(b.back(), "06-14-93");
  // Without the settings the lines are the file's, byte for byte.
  Configured("");
  EXPECT_EQ(SplitCrlf(QuoteUnder({}, message, 'A')), (V{"LINE 3", Padded("Hello there."), "LINE 4"}));
}

// The sender's 11 characters twice after 200 make a header of 222, far wider than the text window,
// and it must come out as one unbroken line.
TEST_F(CustomLinesTest, ExpandedLineIsWrittenWhole) {
  std::string typed = std::string(200, 'x') + "%f%f";
  Configured("A.header=" + typed + "\r\n");
  std::vector<std::string> lines = SplitCrlf(QuoteUnder({}, Message({"Hi."}), 'A'));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), std::string(200, 'x') + "JOHN DOE #5JOHN DOE #5");
}

// Runs each form once to a string and once through the preview callback. With neither sender nor
// date given, the body form leaves out both header and footer, so the preview must drop them as
// well.
TEST_F(CustomLinesTest, PreviewShowsWhatTheFileHolds) {
  Configured("A.header=On %d, %f wrote:\r\nA.footer=%d\r\n");
  for (const std::vector<std::string>& options : {V{}, V{"--message-form=body"}}) {
    std::string message = options.empty() ? Message({"Hello there."}) : kBody;
    std::string file = QuoteUnder(options, message, 'A');
    std::string shown;
    PreviewLineFn preview = [&shown](std::string_view line) {
      // Preview hands over lines without their ends; CRLF is put back to match the file's bytes.
      shown += std::string(line) + "\r\n";
      return true;
    };
    QuoteUnder(options, message, 'A', &preview);
    EXPECT_EQ(Readable(shown), Readable(file));
  }
}

}  // namespace
