/*
 * Runs ParseCommandLine over two tables of command lines, one that must parse and one with a bad
 * option, and compares the results with expected ones written out in each row. A good row carries
 * a function that changes a default ProgramOptions into the record the parse should give, so
 * whatever it does not touch is checked to have kept its default. A bad row carries the word and
 * the exact error text that the parser should report. Two plain tests follow: one for good options
 * that stand beside a bad one, one that calls ShortDateOf directly with dates at the edges of the
 * calendar and of the written form.
 */
#include "options/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "options/option_values.h"

namespace {

using Words = std::vector<std::string>;

// A command line that parses: the options it sets (all others stay at
// their defaults) and its parameters.
struct GoodCase {
  // Becomes the last part of the test's name through the lambda at the end of the table, so it
  // must be unique within the table and hold nothing but letters, digits and underscores, or
  // GoogleTest refuses it.
  const char* label;
  Words words;
  // A plain function pointer, so the lambdas in the table must not capture anything; constants
  // such as kMaxThreads can still be named in them.
  void (*expect)(ProgramOptions& o);  // applies the expected changes to a default record
  // In the order given, with the options taken out: {"m", "--help", "q"} leaves {"m", "q"}.
  Words params;
  // Stands last and has a default so that rows which ask for neither help nor version can leave it
  // out.
  InfoRequest info = InfoRequest::kNone;
};
// GoogleTest finds this overload through the namespace of GoodCase, so it has to stay beside the
// type; without it a failing row would be shown as a dump of the struct's bytes instead of its
// label.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.label; }

// Compares member by member, so a member of ProgramOptions that is missing from this list can go
// wrong without a test noticing. A new option needs its member added here as well as its rows
// below.
bool SameOptions(const ProgramOptions& a, const ProgramOptions& b) {
  // lineEnds and lineEndsGiven are both compared because the first cannot tell a choice from a
  // default: --line-ends=dos gives the same lineEnds as no option at all, and only lineEndsGiven
  // differs.
  return a.colors == b.colors && a.messageForm == b.messageForm && a.lineEnds == b.lineEnds &&
         a.dropControlLines == b.dropControlLines && a.fromName == b.fromName && a.dateText == b.dateText &&
         a.charset == b.charset && a.screenCharset == b.screenCharset && a.logPath == b.logPath &&
         a.checkConfig == b.checkConfig && a.lineEndsGiven == b.lineEndsGiven && a.toName == b.toName &&
         a.configPath == b.configPath && a.threads == b.threads && a.reflow == b.reflow &&
         a.idleTimeoutSeconds == b.idleTimeoutSeconds && a.width == b.width && a.quoteDepth == b.quoteDepth &&
         a.dropSignature == b.dropSignature;
}

// Holds no state; it exists to tie TEST_P to its parameter type. The bad rows have another type
// and so need a class of their own.
class GoodCommandLineTest : public testing::TestWithParam<GoodCase> {};

// Each row is parsed into a fresh record, so no row depends on what an earlier one set.
TEST_P(GoodCommandLineTest, FillsOptionsAndParameters) {
  const GoodCase& c = GetParam();
  ProgramOptions parsed;
  CommandLine line = ParseCommandLine(c.words, parsed);
  ProgramOptions expected;
  // Starts from the same defaults as the parsed record did, so a change of a default moves both
  // sides together and the table does not pin the default values themselves, except where a row
  // parses an option to a default, as --colors=heart does.
  c.expect(expected);
  // A failure says only that the records differ, not in which member; the row's label is the guide
  // to that.
  EXPECT_TRUE(SameOptions(parsed, expected));
  EXPECT_EQ(line.params, c.params);
  EXPECT_EQ(line.info, c.info);
  // Each error text that ReadOption hands to NoteBadWord is non-empty, so an empty error proves
  // that no option was refused, and badWord needs no check of its own.
  EXPECT_EQ(line.error, "");
}

// Where an option is repeated, the last value is the expected one, except for --help and
// --version, where the first counts. The --from and --to rows with "=x" in the value show that a
// word is split at its first '=' alone: "--to=  Jos\xe9 =x  " has the name --to, and the rest,
// blanks and second '=' included, is the value. After a lone "--" each word is a parameter, so the
// second "--" in DoubleDashEndsOptions ends up in params.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodCommandLineTest,
    testing::Values(
        GoodCase{"NoOptions", {"msg", "quote"}, [](ProgramOptions&) {}, {"msg", "quote"}},
        GoodCase{"OneThread", {"--threads=1"}, [](ProgramOptions& o) { o.threads = 1; }, {}},
        GoodCase{"MostThreads",
                 {"--threads=" + std::to_string(kMaxThreads)},
                 [](ProgramOptions& o) { o.threads = kMaxThreads; },
                 {}},
        GoodCase{"NarrowestWidth", {"--width=30"}, [](ProgramOptions& o) { o.width = 30; }, {}},
        GoodCase{"WidestWidth", {"--width=120"}, [](ProgramOptions& o) { o.width = 120; }, {}},
        GoodCase{"QuoteDepths", {"--quote-depth=1"}, [](ProgramOptions& o) { o.quoteDepth = 1; }, {}},
        GoodCase{"LastQuoteDepthCounts",
                 {"--quote-depth=3", "--quote-depth=9"},
                 [](ProgramOptions& o) { o.quoteDepth = 9; },
                 {}},
        GoodCase{"SignatureDropped", {"--signature=drop"}, [](ProgramOptions& o) { o.dropSignature = true; }, {}},
        GoodCase{"SignatureKeptAsGiven", {"--signature=keep"}, [](ProgramOptions& o) { o.dropSignature = false; }, {}},
        GoodCase{"EveryColorDialect",
                 {"--colors=pipe", "m", "q"},
                 [](ProgramOptions& o) { o.colors = ColorDialect::kPipe; },
                 {"m", "q"}},
        GoodCase{"CtrlA", {"--colors=ctrl-a"}, [](ProgramOptions& o) { o.colors = ColorDialect::kCtrlA; }, {}},
        GoodCase{"NoColors", {"--colors=none"}, [](ProgramOptions& o) { o.colors = ColorDialect::kNone; }, {}},
        GoodCase{"HeartIsTheDefault", {"--colors=heart"}, [](ProgramOptions&) {}, {}},
        GoodCase{"OptionsAnywhere",
                 {"m", "--control-lines=drop", "q", "--charset=utf-8"},
                 [](ProgramOptions& o) {
                   // One option stands between the parameters and one after them; both must be
                   // stored, and "m" and "q" must still come out next to each other in order.
                   o.dropControlLines = true;
                   o.charset = Charset::kUtf8;
                 },
                 {"m", "q"}},
        GoodCase{"Paragraphs", {"--reflow=paragraphs"}, [](ProgramOptions& o) { o.reflow = Reflow::kParagraphs; }, {}},
        // Given, classic overrides CITEMAKR.CFG's setting, so it is kept apart from unset.
        GoodCase{"ClassicGiven", {"--reflow=classic"}, [](ProgramOptions& o) { o.reflow = Reflow::kClassic; }, {}},
        GoodCase{"LastOneCounts",
                 {"--colors=pipe", "--colors=none", "--from=A", "--from=B"},
                 [](ProgramOptions& o) {
                   // Both options are given twice, and each store replaces the one before: pipe
                   // gives way to none, and "A" to "B".
                   o.colors = ColorDialect::kNone;
                   o.fromName = "B";
                 },
                 {}},
        GoodCase{"BodyFormEndsLinesAtAnyLineEnd",
                 {"--message-form=body"},
                 [](ProgramOptions& o) {
                   o.messageForm = MessageForm::kBody;
                   // No --line-ends is given, so the parser falls back on the form's own line
                   // ends, which for the body form are kAny. lineEndsGiven stays false, since the
                   // value was derived and not asked for.
                   o.lineEnds = LineEnds::kAny;
                 },
                 {}},
        GoodCase{"BodyFormWithDosLineEnds",
                 {"--line-ends=dos", "--message-form=body"},
                 [](ProgramOptions& o) {
                   // The line ends come before the form on this command line. They must survive
                   // it, which works because ParseCommandLine settles lineEnds after its loop,
                   // when both options are known. lineEnds is not set here because dos is what the
                   // default record holds already.
                   o.messageForm = MessageForm::kBody;
                   o.lineEndsGiven = true;
                 },
                 {}},
        GoodCase{"HeaderFormWithAnyLineEnds",
                 {"--line-ends=any"},
                 [](ProgramOptions& o) {
                   // The reverse of the body form's row: the header form would give kDos by
                   // itself, and the given value has to win over that.
                   o.lineEnds = LineEnds::kAny;
                   o.lineEndsGiven = true;
                 },
                 {}},
        GoodCase{"DosLineEndsGivenIsNotTheDefault",
                 {"--line-ends=dos"},
                 [](ProgramOptions& o) { o.lineEndsGiven = true; },
                 {}},
        GoodCase{
            "ToKeepsItsBytes", {"--to=  Jos\xe9 =x  "}, [](ProgramOptions& o) { o.toName = "  Jos\xe9 =x  "; }, {}},
        GoodCase{"Config",
                 {"--config=/etc/citemakr/CITEMAKR.CFG", "m", "q"},
                 [](ProgramOptions& o) { o.configPath = "/etc/citemakr/CITEMAKR.CFG"; },
                 {"m", "q"}},
        GoodCase{"FromMayBeEmptyAndKeepsItsBytes",
                 {"--from=", "--from=  Jos\xe9 =x  "},
                 [](ProgramOptions& o) { o.fromName = "  Jos\xe9 =x  "; },
                 {}},
        GoodCase{"EmptyFrom", {"--from="}, [](ProgramOptions& o) { o.fromName = ""; }, {}},
        GoodCase{"DateShownAsTheDateLineWouldBe",
                 {"--date=1993-06-14"},
                 [](ProgramOptions& o) { o.dateText = "06-14-93"; },
                 {}},
        GoodCase{"LeapDay", {"--date=2000-02-29"}, [](ProgramOptions& o) { o.dateText = "02-29-00"; }, {}},
        GoodCase{"ScreenCharset",
                 {"--screen-charset=utf-8"},
                 [](ProgramOptions& o) { o.screenCharset = Charset::kUtf8; },
                 {}},
        GoodCase{
            "Log", {"--log=/var/log/citemakr.log"}, [](ProgramOptions& o) { o.logPath = "/var/log/citemakr.log"; }, {}},
        GoodCase{"CheckConfig", {"--check-config"}, [](ProgramOptions& o) { o.checkConfig = true; }, {}},
        GoodCase{"IdleTimeout", {"--idle-timeout=300"}, [](ProgramOptions& o) { o.idleTimeoutSeconds = 300; }, {}},
        GoodCase{"IdleTimeoutAtItsBounds",
                 {"--idle-timeout=86400", "--idle-timeout=0"},
                 [](ProgramOptions& o) { o.idleTimeoutSeconds = 0; },
                 {}},
        GoodCase{"IdleTimeoutOfADay",
                 {"--idle-timeout=0086400"},
                 [](ProgramOptions& o) { o.idleTimeoutSeconds = 86400; },
                 {}},
        GoodCase{"DoubleDashEndsOptions",
                 {"--colors=pipe", "--", "--odd name", "--colors=none", "--"},
                 [](ProgramOptions& o) { o.colors = ColorDialect::kPipe; },
                 {"--odd name", "--colors=none", "--"}},
        GoodCase{"SingleDashWordsAreParameters", {"-", "-x", "/C"}, [](ProgramOptions&) {}, {"-", "-x", "/C"}},
        GoodCase{"Help", {"m", "--help", "q"}, [](ProgramOptions&) {}, {"m", "q"}, InfoRequest::kHelp},
        GoodCase{"TheFirstOfHelpAndVersionCounts",
                 {"--version", "--help"},
                 [](ProgramOptions&) {},
                 {},
                 InfoRequest::kVersion}),
    [](const testing::TestParamInfo<GoodCase>& c) { return std::string(c.param.label); });

// A command line with a bad option: the word reported and the error line.
struct BadCase {
  // Used as the test's name just as in GoodCase, with the same limits on its characters.
  const char* label;
  Words words;
  // The whole word, with its '=' and value and with its raw bytes: for --from with an escape byte,
  // this holds the byte itself, while the error text shows it as \x1B.
  std::string badWord;
  // Compared in full, so a change to the wording in ReadOption or to an option's validValues must
  // be made in these rows too.
  std::string error;
};
// Keeps failure output to the label, which also matters here because some rows hold control bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

// A separate class lets both tables use the instantiation name Lines without their test names
// clashing.
class BadCommandLineTest : public testing::TestWithParam<BadCase> {};

// Checks the report alone; what becomes of the good options on such a line is left to
// GoodOptionsAroundABadOneAreStillRead.
TEST_P(BadCommandLineTest, NamesTheOptionAndItsValidValues) {
  const BadCase& c = GetParam();
  ProgramOptions parsed;
  CommandLine line = ParseCommandLine(c.words, parsed);
  EXPECT_EQ(line.badWord, c.badWord);
  EXPECT_EQ(line.error, c.error);
}

// These endings begin with "; valid values: " because ReadOption puts that before the option's
// validValues. The colour names are spelled out here and not joined from kColorDialects, so a
// dialect added there makes these rows fail until the text is brought up to date.
const std::string kColorValues = "; valid values: heart, ctrl-a, pipe or none";
// Both bounds are good values: 0 and 86400 are in the table above, 86401 is refused below. Leading
// zeros are taken for this option, as 0086400 shows, whereas --threads=04, --width=064 and
// --quote-depth=02 must be refused.
const std::string kIdleValues = "; valid values: a whole number of seconds from 0 to 86400";
// Built from kMaxThreads, as are the rows for the highest good and the lowest bad number, so these
// follow a new limit. The row that refuses 100 does not: it holds only while kMaxThreads is below
// 100.
const std::string kThreadValues = "; valid values: a number from 1 to " + std::to_string(kMaxThreads);
// The bounds 30 and 120 are written out here and in the rows on both sides of them (29 and 30, 120
// and 121), so a new limit has to be changed in each place.
const std::string kWidthValues = "; valid values: a number of columns from 30 to 120";
const std::string kDateValues = "; valid values: a calendar date written YYYY-MM-DD";
// Asks OptionNames() for the list, so a new option does not disturb the unknown-option rows. The
// call is made during static initialization, before main.
const std::string kAllOptions = "; the options are " + OptionNames();

// The rows follow the ways ReadOption can refuse a word. "--colour=pipe" is cut at its '=' to
// --colour, which FindOption does not know; "--help=yes" gives a value to an option that takes
// none; "--colors" has no '=' and so lacks its value, and a following "pipe" is merely a
// parameter; "--colors=PIPE" reaches the option's store and is turned down there. An empty value
// is bad unless the option allows it, so --to= is refused while --from= is good. In the last row
// two options are bad, and the first must be the one reported.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadCommandLineTest,
    testing::Values(
        BadCase{"UnknownOption", {"m", "q", "--colour=pipe"}, "--colour=pipe", "unknown option --colour" + kAllOptions},
        BadCase{"NamesAreExactLowerCase", {"--Colors=pipe"}, "--Colors=pipe", "unknown option --Colors" + kAllOptions},
        BadCase{"NoAbbreviations", {"--col=pipe"}, "--col=pipe", "unknown option --col" + kAllOptions},
        BadCase{"ValuesAreExactLowerCase",
                {"--colors=PIPE"},
                "--colors=PIPE",
                "bad value \"PIPE\" for --colors" + kColorValues},
        BadCase{"EmptyValue", {"--colors="}, "--colors=", "bad value \"\" for --colors" + kColorValues},
        BadCase{"IdleTimeoutPastADay",
                {"--idle-timeout=86401"},
                "--idle-timeout=86401",
                "bad value \"86401\" for --idle-timeout" + kIdleValues},
        BadCase{"IdleTimeoutOfManyDigits",
                {"--idle-timeout=99999999999999999999"},
                "--idle-timeout=99999999999999999999",
                "bad value \"99999999999999999999\" for --idle-timeout" + kIdleValues},
        BadCase{"IdleTimeoutNegative",
                {"--idle-timeout=-1"},
                "--idle-timeout=-1",
                "bad value \"-1\" for --idle-timeout" + kIdleValues},
        BadCase{"IdleTimeoutWithAUnit",
                {"--idle-timeout=300s"},
                "--idle-timeout=300s",
                "bad value \"300s\" for --idle-timeout" + kIdleValues},
        BadCase{"IdleTimeoutEmpty",
                {"--idle-timeout="},
                "--idle-timeout=",
                "bad value \"\" for --idle-timeout" + kIdleValues},
        BadCase{"EmptyLog", {"--log="}, "--log=", "bad value \"\" for --log; valid values: a file name"},
        BadCase{"ValueMissing", {"--colors"}, "--colors", "--colors needs a value, as --colors=VALUE" + kColorValues},
        BadCase{"SeparateValueIsNotTaken",
                {"--colors", "pipe"},
                "--colors",
                "--colors needs a value, as --colors=VALUE" + kColorValues},
        BadCase{"FlagWithAValue", {"--help=yes"}, "--help=yes", "--help takes no value: write it as --help alone"},
        BadCase{"BadLineEnds",
                {"--line-ends=lf"},
                "--line-ends=lf",
                "bad value \"lf\" for --line-ends; valid values: dos or any"},
        BadCase{"BadForm",
                {"--message-form=headers"},
                "--message-form=headers",
                "bad value \"headers\" for --message-form; valid values: header or body"},
        BadCase{"BadControlLines",
                {"--control-lines=yes"},
                "--control-lines=yes",
                "bad value \"yes\" for --control-lines; valid values: keep or drop"},
        BadCase{"BadReflow",
                {"--reflow=paragraph"},
                "--reflow=paragraph",
                "bad value \"paragraph\" for --reflow; valid values: classic or paragraphs"},
        BadCase{"NoQuoteDepth",
                {"--quote-depth=0"},
                "--quote-depth=0",
                "bad value \"0\" for --quote-depth; valid values: a number from 1 to 9"},
        BadCase{"QuoteDepthTen",
                {"--quote-depth=10"},
                "--quote-depth=10",
                "bad value \"10\" for --quote-depth; valid values: a number from 1 to 9"},
        BadCase{"QuoteDepthWithALeadingZero",
                {"--quote-depth=02"},
                "--quote-depth=02",
                "bad value \"02\" for --quote-depth; valid values: a number from 1 to 9"},
        BadCase{"BadSignature",
                {"--signature=strip"},
                "--signature=strip",
                "bad value \"strip\" for --signature; valid values: keep or drop"},
        BadCase{"BadCharset",
                {"--charset=utf8"},
                "--charset=utf8",
                "bad value \"utf8\" for --charset; valid values: cp437 or utf-8"},
        BadCase{"ControlBytesInFromShownEscaped",
                {"--from=A\x1b[2JB"},
                "--from=A\x1b[2JB",
                "bad value \"A\\x1B[2JB\" for --from; valid values: a name without control bytes, or nothing"},
        BadCase{"TabInFrom",
                {"--from=A\tB"},
                "--from=A\tB",
                "bad value \"A\\x09B\" for --from; valid values: a name without control bytes, or nothing"},
        BadCase{"DelInFrom",
                {"--from=\x7f"},
                "--from=\x7f",
                "bad value \"\\x7F\" for --from; valid values: a name without control bytes, or nothing"},
        BadCase{"ControlBytesInTo",
                {"--to=A\x1b[2JB"},
                "--to=A\x1b[2JB",
                "bad value \"A\\x1B[2JB\" for --to; valid values: a name without control bytes"},
        BadCase{"EmptyTo", {"--to="}, "--to=", "bad value \"\" for --to; valid values: a name without control bytes"},
        BadCase{"EmptyConfig", {"--config="}, "--config=", "bad value \"\" for --config; valid values: a file name"},
        BadCase{"NoSuchDay",
                {"--date=2023-02-29"},
                "--date=2023-02-29",
                "bad value \"2023-02-29\" for --date" + kDateValues},
        BadCase{"CenturyIsNoLeapYear",
                {"--date=1900-02-29"},
                "--date=1900-02-29",
                "bad value \"1900-02-29\" for --date" + kDateValues},
        BadCase{"DateInAnotherForm",
                {"--date=14.06.1993"},
                "--date=14.06.1993",
                "bad value \"14.06.1993\" for --date" + kDateValues},
        BadCase{"NoThreads", {"--threads=0"}, "--threads=0", "bad value \"0\" for --threads" + kThreadValues},
        BadCase{"TooManyThreads",
                {"--threads=" + std::to_string(kMaxThreads + 1)},
                "--threads=" + std::to_string(kMaxThreads + 1),
                "bad value \"" + std::to_string(kMaxThreads + 1) + "\" for --threads" + kThreadValues},
        BadCase{"ThreadsWithASign", {"--threads=+4"}, "--threads=+4", "bad value \"+4\" for --threads" + kThreadValues},
        BadCase{"ThreadsWithALeadingZero",
                {"--threads=04"},
                "--threads=04",
                "bad value \"04\" for --threads" + kThreadValues},
        BadCase{
            "ThreadsInWords", {"--threads=four"}, "--threads=four", "bad value \"four\" for --threads" + kThreadValues},
        BadCase{
            "ThreeDigitThreads", {"--threads=100"}, "--threads=100", "bad value \"100\" for --threads" + kThreadValues},
        BadCase{"TooNarrow", {"--width=29"}, "--width=29", "bad value \"29\" for --width" + kWidthValues},
        BadCase{"TooWide", {"--width=121"}, "--width=121", "bad value \"121\" for --width" + kWidthValues},
        BadCase{
            "WidthWithALeadingZero", {"--width=064"}, "--width=064", "bad value \"064\" for --width" + kWidthValues},
        BadCase{"WidthOfFourDigits", {"--width=1000"}, "--width=1000", "bad value \"1000\" for --width" + kWidthValues},
        BadCase{"WidthEmpty", {"--width="}, "--width=", "bad value \"\" for --width" + kWidthValues},
        BadCase{"TheFirstBadOneIsReported",
                {"--colors=x", "--nope"},
                "--colors=x",
                "bad value \"x\" for --colors" + kColorValues}),
    [](const testing::TestParamInfo<BadCase>& c) { return std::string(c.param.label); });

// ParseCommandLine goes on after a bad word instead of stopping at it, and callers may rely on
// that.
TEST(CommandLineTest, GoodOptionsAroundABadOneAreStillRead) {
  // The log still records a run whose other option was wrong.
  ProgramOptions parsed;
  // The bad option comes first on purpose: a parser that stopped at it would leave both the log
  // path and the help request unset.
  CommandLine line = ParseCommandLine({"--bad", "--log=run.log", "--help"}, parsed);
  EXPECT_EQ(parsed.logPath, "run.log");
  // The word has no '=', so it is looked up whole.
  EXPECT_EQ(line.badWord, "--bad");
  // The request for help is still handed back beside the error, so a caller that gets both has to
  // decide which one to act on.
  EXPECT_EQ(line.info, InfoRequest::kHelp);
}

// The shown form is month, day and the last two digits of the year, so 1993-06-14 gives 06-14-93.
// The refused texts fail in two ways: a month or day that does not exist, such as 2024-04-31, or a
// wrong written form. Among the latter, "+024-01-01" and "2024-01- 1" have the right length and
// dashes in the right places, so they catch a number reader that lets a sign or a blank through.
// Year 0000 counts as a real year.
TEST(ShortDateTest, OnlyRealCalendarDates) {
  struct Case {
    const char* text;
    const char* shown;  // nullptr: refused
  } cases[] = {
      {"1993-06-14", "06-14-93"}, {"2024-02-29", "02-29-24"}, {"1999-12-31", "12-31-99"}, {"2026-01-01", "01-01-26"},
      {"0000-01-01", "01-01-00"}, {"2024-04-31", nullptr},    {"2024-13-01", nullptr},    {"2024-00-10", nullptr},
      {"2024-01-00", nullptr},    {"2024-1-01", nullptr},     {"2024-01-1", nullptr},     {"20240101", nullptr},
      {"2024-01-011", nullptr},   {"+024-01-01", nullptr},    {"2024/01/01", nullptr},    {"", nullptr},
      {"2024-0a-01", nullptr},    {"2024-01- 1", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> shown = ShortDateOf(c.text);
    // A null shown has to be handled apart, since comparing a string with a null char pointer is
    // undefined.
    if (c.shown == nullptr) {
      EXPECT_FALSE(shown) << c.text;
    } else {
      EXPECT_EQ(shown.value_or("refused"), c.shown) << c.text;
    }
  }
}

}  // namespace
