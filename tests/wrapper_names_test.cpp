// citemakr-reply and the names it is given: the drop file's author name,
// names in its notes, a reply name that looks like an option, and where
// it finds citemakr.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "hosts_checks.h"

namespace {

using hosts::Caller;

// Runs given this program can read citemakr's arguments back from the file citemakr-words in the
// run's folder, one argument to a line.
std::string RecordingCiteMaker() { return TestDataPath("hosts/recording-citemakr"); }

// The --from word citemakr was given, or "" without one.
std::string FromWord(const TempDir& dir) {
  std::string words = ReadFileBytes(dir.At("citemakr-words"));
  std::size_t at = words.find("--from=");
  if (at == std::string::npos) return "";
  // The name starts after the seven bytes of "--from=" and ends before the line feed:
  // "--from=Maria Lopez\n" gives "Maria Lopez". Without a line feed the count is larger than what
  // remains, and substr stops at the end of the text.
  return words.substr(at + 7, words.find('\n', at) - at - 7);
}

// line2 holds the bytes of the drop file's second line without its CR LF; from is what must be
// left of them after the wrapper has dropped control bytes and cut the name.
struct AuthorCase {
  const char* name;
  std::string line2;
  const char* charset;
  std::string from;
};

// GoogleTest finds this through the argument's type, so it must stay in the namespace of
// AuthorCase. A failure then prints the short name, not 128 KiB of line two.
void PrintTo(const AuthorCase& c, std::ostream* os) { *os << c.name; }

std::string Times(std::size_t count, const std::string& piece) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

class WrapperAuthorTest : public testing::TestWithParam<AuthorCase> {};

TEST_P(WrapperAuthorTest, PassesAtMost255BytesOfLineTwo) {
  const AuthorCase& c = GetParam();
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  WriteFileBytes(dir.At("MSGINF"), "Testuser\r\n" + c.line2 + "\r\nRE: hello\r\n");
  // The message to quote and the reply are one file here. "true" as the editor ends at once, and
  // no caller steps are needed, because the test looks only at the words citemakr was given.
  HostSessionResult run =
      hosts::RunWrapper(dir, {"--citemakr=" + RecordingCiteMaker(), std::string("--charset=") + c.charset,
                              "--drop-file=MSGINF", "MSGTMP", "MSGTMP", "true"});
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(FromWord(dir), c.from);
}

// The limit counts bytes, but UTF-8 text is cut only between characters. Two-byte letters: 127
// make 254 bytes and one more would make 256, so 127 stay; with a leading "a" they fill 255
// exactly. Three-byte characters: "a" and 84 of them make 253, "ab" and 84 make 254, and an 85th
// fits neither. Four-byte: "ab" and 63 make 254. The cp437 row of 200 bytes is under the limit and
// passes unchanged, though it is not valid UTF-8.
const AuthorCase kAuthorCases[] = {
    {"ShortName", "Maria Lopez", "cp437", "Maria Lopez"},
    {"ControlBytesDropped", "Maria\tLopez\x1b", "cp437", "MariaLopez"},
    {"LineOf128KiBIsCut", Times(128 * 1024, "x"), "cp437", Times(255, "x")},
    {"Cp437CutsAnyByte", Times(200, "\x82"), "cp437", Times(200, "\x82")},
    {"Utf8CutsBeforeACharacter", Times(200, "\xc3\xa9"), "utf-8", Times(127, "\xc3\xa9")},
    {"Utf8KeepsAWholeLastCharacter", "a" + Times(127, "\xc3\xa9"), "utf-8", "a" + Times(127, "\xc3\xa9")},
    {"Utf8CutsAfterOneOfThreeBytes", "a" + Times(85, "\xe6\x9d\xb1"), "utf-8", "a" + Times(84, "\xe6\x9d\xb1")},
    {"Utf8CutsAfterTwoOfThreeBytes", "ab" + Times(85, "\xe6\x9d\xb1"), "utf-8", "ab" + Times(84, "\xe6\x9d\xb1")},
    {"Utf8CutsAFourByteCharacter", "ab" + Times(64, "\xf0\x9f\x98\x80"), "utf-8", "ab" + Times(63, "\xf0\x9f\x98\x80")},
};

// The case's name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(DropFiles, WrapperAuthorTest, testing::ValuesIn(kAuthorCases),
                         [](const testing::TestParamInfo<AuthorCase>& param) { return std::string(param.param.name); });

// The author's name of a 128 KiB line still gives the caller a quote.
TEST(WrapperAuthor, LongLineTwoStillGivesAQuote) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  // Linux takes no single argument of 128 KiB with 4 KiB pages, so a name passed on uncut would
  // keep citemakr from starting and the caller would get no quote.
  WriteFileBytes(dir.At("MSGINF"), "Testuser\r\n" + Times(128 * 1024, "M") + "\r\nRE: hello\r\n");
  HostSessionResult run = hosts::RunWrapper(dir, {"--host=magicka", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
                                            hosts::StepsOf(Caller::kQuotesAndWrites));
  // A session that stopped short of a step makes the later checks meaningless, so the test ends
  // here and shows the output so far.
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(ReadFileBytes(dir.At("editor-saw")).find("the original"), std::string::npos);
}

// words are the wrapper's arguments after the log option, and may hold options, the two file names
// and the editor.
struct NoteCase {
  const char* name;
  std::vector<std::string> words;
  std::string says;  // in the note, escaped
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class WrapperNoteTest : public testing::TestWithParam<NoteCase> {};

TEST_P(WrapperNoteTest, OneNoteIsOneLine) {
  const NoteCase& c = GetParam();
  TempDir dir;
  // The log option goes in front because the case's words can already contain file names and an
  // editor command, and options come before those.
  std::vector<std::string> words = {"--wrapper-log=notes.log"};
  words.insert(words.end(), c.words.begin(), c.words.end());
  HostSessionResult run = hosts::RunWrapper(dir, words);
  EXPECT_FALSE(run.timedOut);
  std::string notes = ReadFileBytes(dir.At("notes.log"));
  // A line feed copied raw from a name would start a second line that reads like a note of its
  // own. Counting exactly one also fails when no note was written.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), 1) << notes;
  EXPECT_NE(notes.find(c.says), std::string::npos) << notes;
}

// A control byte becomes \x and two capital hex digits. A backslash is doubled, so a name that
// really contains the four characters \x0A is logged as \\x0A and cannot be confused with an
// escaped line feed. C2 85 is a control character in UTF-8 and 9B a lone byte, so both are
// escaped; C3 B6 is a letter and stays.
const NoteCase kNoteCases[] = {
    {"LineEndInTheDropFile",
     {"--drop-file=gone\nforged: reply posted", "none", "reply", "true"},
     "no drop file gone\\x0Aforged: reply posted: the quote"},
    {"CarriageReturnInTheEditor", {"none", "reply", "/no/such\reditor"}, "cannot run the editor /no/such\\x0Deditor"},
    {"BackslashAndC1Controls",
     {"--drop-file=a\\x0A\xc2\x85\x9b", "none", "reply", "true"},
     "no drop file a\\\\x0A\\xC2\\x85\\x9B: the quote"},
    {"Utf8LettersStay", {"--drop-file=K\xc3\xb6ln", "none", "reply", "true"}, "no drop file K\xc3\xb6ln: the quote"},
};

INSTANTIATE_TEST_SUITE_P(Names, WrapperNoteTest, testing::ValuesIn(kNoteCases),
                         [](const testing::TestParamInfo<NoteCase>& param) { return std::string(param.param.name); });

// A reply name that begins with "-" reaches the editor and check mode as a
// name, not an option.
TEST(WrapperName, DashReplyReachesTheEditorAsAName) {
  TempDir dir;
  // With sh -c, the word after the script becomes $0, so the reply name that the wrapper adds at
  // the end arrives as $1.
  HostSessionResult run =
      hosts::RunWrapper(dir, {"none.txt", "-reply.txt", "/bin/sh", "-c", "printf '%s' \"$1\" >editor-name", "sh"});
  EXPECT_FALSE(run.timedOut);
  // The "./" in front keeps the name pointing at the same file while no program can read it as an
  // option. printf '%s' adds no line end, so the whole file can be compared.
  EXPECT_EQ(ReadFileBytes(dir.At("editor-name")), "./-reply.txt");
}

TEST(WrapperName, UntouchedQuoteUnderADashNameIsDeleted) {
  TempDir dir;
  WriteFileBytes(dir.At("message.txt"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nHello.\r\n");
  // The reply name stands second, after message.txt, and so is taken as a name even though it
  // begins with two dashes.
  HostSessionResult run = hosts::RunWrapper(dir, {"message.txt", "--reply", "--", hosts::StandInEditor(), "leave"},
                                            hosts::StepsOf(Caller::kQuotesAndLeaves));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  // The editor was shown the quote but left it as it was, which counts as no reply: the code is 1,
  // and neither the quote nor QUOTES.CRC may remain for the host to pick up.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(ReadFileBytes(dir.At("editor-saw")).find("Hello."), std::string::npos);
  EXPECT_FALSE(PathExists(dir.At("--reply")));
  EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
}

// An installed wrapper and citemakr side by side, in a folder the host's
// PATH does not hold.
struct InstallFolder {
  TempDir folder;
  // Members are initialised in the order they are declared, so folder must stay above wrapper,
  // whose path is built from it.
  std::string wrapper = folder.At("citemakr-reply");
  explicit InstallFolder(const std::string& citemakr) {
    WriteFileBytes(wrapper, ReadFileBytes(CiteMakerReplyScript()));
    // Copying the script's bytes does not bring its mode along, and the session runs the copy
    // directly.
    chmod(wrapper.c_str(), 0755);
    // ASSERT_EQ returns from its function and cannot be used in a constructor, so a failed link is
    // only recorded here.
    EXPECT_EQ(symlink(citemakr.c_str(), folder.At("citemakr").c_str()), 0);
  }
  HostSessionResult Run(const TempDir& dir, std::vector<std::string> words, std::vector<CallerStep> steps) {
    HostSession session = hosts::WrapperSession(dir, words, std::move(steps));
    // Only the program is exchanged; the arguments that WrapperSession built stay as they are.
    session.argv[0] = wrapper;
    // This replaces the session's whole environment, so no other PATH entry can lead to a
    // citemakr.
    session.env = {"PATH=/usr/bin:/bin"};
    return RunHostSession(session);
  }
};

TEST(WrapperFindsCiteMaker, BesideItselfWhenPathLacksIt) {
  // The real citemakr is linked next to the wrapper and no --citemakr is given, so a quote in the
  // editor means that the neighbour was found.
  InstallFolder install(CiteMakerBinary());
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n");
  HostSessionResult run =
      install.Run(dir, {"MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"}, hosts::StepsOf(Caller::kQuotesAndWrites));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(ReadFileBytes(dir.At("editor-saw")).find("the original"), std::string::npos);
}

TEST(WrapperFindsCiteMaker, GivenOneWins) {
  // The neighbour is the recording one this time, so it would give itself away by leaving
  // citemakr-words behind. The quote must come from the program named by --citemakr.
  InstallFolder install(RecordingCiteMaker());
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n");
  HostSessionResult run =
      install.Run(dir, {"--citemakr=" + CiteMakerBinary(), "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
                  hosts::StepsOf(Caller::kQuotesAndWrites));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(PathExists(dir.At("citemakr-words")));
}

}  // namespace

namespace {

// Every host's preset quotes by the paragraph rules, so the replies to
// replies its callers write keep their quoted lines apart; the sysop's
// own --reflow comes later on the line and wins.
TEST(WrapperPresets, EveryHostQuotesByParagraphs) {
  // The second string is only tested for being empty: a non-empty one means that the preset must
  // pass --reflow=paragraphs, an empty one that it must not.
  const std::pair<const char*, const char*> cases[] = {
      {"--host=synchronet", "--reflow=paragraphs\n"},
      {"--host=wwiv5", "--reflow=paragraphs\n"},
      {"--host=magicka", "--reflow=paragraphs\n"},
      {"--host=generic", ""},
  };
  for (const auto& [host, reflow] : cases) {
    TempDir dir;
    WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
    HostSessionResult run = hosts::RunWrapper(
        dir, {"--citemakr=" + RecordingCiteMaker(), host, "--drop-file=none", "MSGTMP", "MSGTMP", "true"});
    EXPECT_FALSE(run.timedOut);
    std::string words = ReadFileBytes(dir.At("citemakr-words"));
    // The line feed in the searched text makes the match end where the argument ends.
    EXPECT_EQ(words.find("--reflow=paragraphs\n") != std::string::npos, *reflow != 0) << host << ":\n" << words;
  }
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  hosts::RunWrapper(
      dir, {"--citemakr=" + RecordingCiteMaker(), "--host=wwiv5", "--reflow=classic", "MSGTMP", "MSGTMP", "true"});
  std::string words = ReadFileBytes(dir.At("citemakr-words"));
  // Arguments are recorded in order, so a smaller position means earlier on the command line. If
  // the preset's word were absent, find would give npos, the largest value, and the check would
  // fail.
  EXPECT_LT(words.find("--reflow=paragraphs"), words.find("--reflow=classic")) << words;
}

}  // namespace
