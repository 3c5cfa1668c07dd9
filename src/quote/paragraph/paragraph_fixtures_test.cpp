// Pieces of real FidoNet, Usenet and BBS messages, each showing one rule
// of the paragraph rules, quoted in a framed style (the body lines of
// style 1, without the frame) and in an initials style (style B of 72
// columns with " JD> ").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quote/paragraph/paragraph_testing.h"

namespace {

using namespace paragraph_testing;

// Selects the window in WindowOf, and with it what happens to text that is too wide: a framed
// style may cut a word at the edge, while an initials style leaves it whole and lets it stick out.
enum class Style { kFramed, kInitials };

// One message and the exact quote expected from it. The fixtures fill this by position, so the
// order of the fields matters, and one that sets utf8 has to spell out dropControlLines before it.
struct Fixture {
  const char* name;
  Style style;
  std::vector<std::string> message;
  // Framed lines are given without the frame, initials lines with their prefix. In
  // WideKeptLineInitials, " JD>" and 11 blanks are the five-column prefix followed by the 10
  // blanks of the line's own indent.
  std::vector<std::string> quote;
  // Drops the message's own tear and origin lines as well as its control lines. Quoted tear and
  // origin lines stay, since only a line without a quote prefix counts as the message's own.
  bool dropControlLines = false;
  // Decides how the same bytes are measured. When false, each byte is a column: 30 ideographs are
  // 90 bytes, and the cut at 64 falls after 21 of them (63 bytes) and the first byte of the next.
  // When true, each ideograph is two columns and is never split.
  bool utf8 = false;
};

LayoutWindow WindowOf(const Fixture& f) {
  // The framed expectations fill at most 64 columns. The 72 of the initials style include the five
  // columns of " JD> ", which leaves 67 for text: 30 ideographs, a full stop, a blank and 2 more
  // ideographs are 60 + 2 + 1 + 4 = 67.
  LayoutWindow window = f.style == Style::kFramed ? Framed() : Initials(72);
  window.dropControlLines = f.dropControlLines;
  UseUtf8(window, f.utf8);
  return window;
}

// 71 columns, so it has to break in a frame. The first 62 end after "259/0"; with " 260/1" the
// line would reach 68, past the 64 there are.
const std::string kSeenBy = "SEEN-BY: 250/99 1001 101 102 103 104 105 106 107 108 109 259/0 260/1 99";
// 62 columns. Under a list item with an indent of 4 it would need 66, so the indent shrinks to 2
// and the address ends exactly at column 64 instead of being cut.
const std::string kUrl62 = "http://www.example.org/archive/2014/04/the-whole-thread-2.html";
// 75 columns, wider than the 67 an initials style leaves. It is written whole on a line of its
// own, and the "[1]" before it stays alone on the line above.
const std::string kUrl75 = "http://www.example.org/archives/mailing-lists/2014/04/the-whole-thread.html";

// The order of the lines matters: the tear line counts because an origin line comes next, and PATH
// is a control line only once the message's own origin line has been laid out. Defined after
// kSeenBy, which it copies while the file's constants are being initialized.
const std::vector<std::string> kEchomail = {
    "\x01MSGID: 2:205/201 94931c10",         "Hello, John!", "--- GoldED 2.40",
    " * Origin: Crazy Train BBS (1:340/88)", kSeenBy,        "PATH: 259/423 400 99 250/99 3615/50"};

// Counts pieces, not bytes or columns; zero or fewer times gives an empty string.
std::string Repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Ideographs of two columns each, with no blank between them.
const std::string kHan = "漢";
// May not begin a line. After 32 ideographs (64 columns) it no longer fits, so the last ideograph
// moves down with it, leaving 31 on the first line.
const std::string kFullStop = "。";

// Some expected breaks come earlier than the width demands. In NoOneWordLastLine the text up to
// "away" is 61 columns and would fit in 64, but "now." would then stand alone, so the line ends
// after "far" at 56. A kept line gives up indent before it breaks: "Jack the Ripper" has 15
// columns, so its 52 blanks become 49 to end at 64.
std::vector<Fixture> Fixtures() {
  return {
      {"QuotedWithoutBlankNoLetters",
       Style::kFramed,
       {">Can anyone suggest a method of running an MS DOS application from",
        ">within Delphi 2 where the program waits for the DOS process?"},
       {">Can anyone suggest a method of running an MS DOS application",
        ">from within Delphi 2 where the program waits for the", ">DOS process?"}},
      {"QuotedWithoutBlankRequoted",
       Style::kInitials,
       {">Can anyone suggest a method of running an MS DOS application from",
        ">within Delphi 2 where the program waits for the DOS process?"},
       {">>Can anyone suggest a method of running an MS DOS application from",
        ">>within Delphi 2 where the program waits for the DOS process?"}},
      {"QuotedWithoutBlankCapitals",
       Style::kInitials,
       {" BA>use the Exec() procedure and redirect its output to a file with the",
        " BA>greater-than sign on the command line."},
       {" BA>>use the Exec() procedure and redirect its output to a file with the",
        " BA>>greater-than sign on the command line."}},
      {"WordWithMarkOnceIsText",
       Style::kFramed,
       {"cat>file is what I typed at the prompt, and the shell wrote the text to", "a file called file."},
       {"cat>file is what I typed at the prompt, and the shell wrote the", "text to a file called file."}},
      {"QuotedWithoutBlankOnTwoLines",
       Style::kFramed,
       {"ab>the first quoted line of the message, wrapped by the editor at 70", "ab>columns as most of them are."},
       {"ab>the first quoted line of the message, wrapped by the editor", "ab>at 70 columns as most of them are."}},
      {"BlanksBetweenGroups",
       Style::kFramed,
       {"CK>  FVD>I want to pass to my BP 7 program a few parameters, one of which",
        "CK>  FVD>has embedded (or even trailing) blanks."},
       {"CK>  FVD>I want to pass to my BP 7 program a few parameters, one",
        "CK>  FVD>of which has embedded (or even trailing) blanks."}},
      {"ControlLinesKept",
       Style::kFramed,
       kEchomail,
       {"\x01MSGID: 2:205/201 94931c10", "Hello, John!", "--- GoldED 2.40", " * Origin: Crazy Train BBS (1:340/88)",
        kSeenBy.substr(0, 62), "260/1 99", "PATH: 259/423 400 99 250/99 3615/50"}},
      {"ControlLinesDropped", Style::kFramed, kEchomail, {"Hello, John!"}, true},
      {"ControlLinesDroppedInitials", Style::kInitials, kEchomail, {" JD> Hello, John!"}, true},
      {"DiffHunkKept",
       Style::kFramed,
       {"@@ -1,3 +1,3 @@", " The first context line of the file, which is long enough to be",
        " joined with the next one by the fit test of the prose rule.", "-old line", "+new line"},
       {"@@ -1,3 +1,3 @@", " The first context line of the file, which is long enough to be",
        " joined with the next one by the fit test of the prose rule.", "-old line", "+new line"}},
      {"AttributionAlone",
       Style::kFramed,
       {"This is a long line of prose that the editor wrapped at 72, column 70.",
        "In article <1@x.org>, Bill wrote:", ">text"},
       {"This is a long line of prose that the editor wrapped at 72,", "column 70.",
        "In article <1@x.org>, Bill wrote:", ">text"}},
      {"AttributionBroken",
       Style::kFramed,
       {"On Tue, Apr 29, 2014 at 4:22 PM, Example Dev <sugar@example.com> wrote:", "> hi"},
       {"On Tue, Apr 29, 2014 at 4:22 PM, Example Dev", "<sugar@example.com> wrote:", "> hi"}},
      {"ProgramCodeKept",
       Style::kFramed,
       {"For I:=1 to 3 do If STmp2[I]='*' then For I:=I to 3 do STmp2[I]:='?';", "SS1:=STmp1+'.'+STmp2;"},
       {"For I:=1 to 3 do If STmp2[I]='*' then For I:=I to 3", "do STmp2[I]:='?';", "SS1:=STmp1+'.'+STmp2;"}},
      {"ShellPromptKept",
       Style::kFramed,
       {"# Default shell globbing messes things up downstream, so turn it off:", "GLOBIGNORE=*"},
       {"# Default shell globbing messes things up downstream, so turn", "it off:", "GLOBIGNORE=*"}},
      {"NarrowMessageReflowed",
       Style::kFramed,
       {"Somebody mentioned scanning for TRW", "in their area I did the same a few", "months ago....here mine is if",
        "anyone is interested:"},
       {"Somebody mentioned scanning for TRW in their area I did the same",
        "a few months ago....here mine is if anyone is interested:"}},
      {"TwoShortLinesKeepTheirBreak",
       Style::kFramed,
       {"I'll be there at 5.", "Bring the book."},
       {"I'll be there at 5.", "Bring the book."}},
      {"FirstLineIndents",
       Style::kFramed,
       {"    So what is everyone up to?  Did everyone catch the UNIX system in",
        "the 203 NPA that had no passwords at all.", "     I have a number for a Vax that will be going up in about a",
        "week.  I will put it up when it goes up."},
       {"    So what is everyone up to?  Did everyone catch the UNIX",
        "system in the 203 NPA that had no passwords at all.",
        "     I have a number for a Vax that will be going up in about a", "week.  I will put it up when it goes up."}},
      {"NoBreakBeforeAMark",
       Style::kFramed,
       {"then use the redirection operator on the command line like this: >trailer", "and so on."},
       {"then use the redirection operator on the command line like", "this: >trailer and so on."}},
      {"NoOneWordLastLine",
       Style::kFramed,
       {"The quick brown fox jumps over the lazy dog and runs far away now."},
       {"The quick brown fox jumps over the lazy dog and runs far", "away now."}},
      {"NoOneWordLineBeforeKeptLine",
       Style::kFramed,
       {"You may have worked on fixing the bug with these two patches for it:", "    $ git log"},
       {"You may have worked on fixing the bug with these two patches", "for it:", "    $ git log"}},
      {"ItemWordReducesItsIndent",
       Style::kFramed,
       {"[1] see the archive for the whole thread and its first message", "    " + kUrl62},
       {"[1] see the archive for the whole thread and its first message", "  " + kUrl62}},
      {"KeptLineMovedLeft",
       Style::kFramed,
       {std::string(52, ' ') + "Jack the Ripper"},
       {std::string(49, ' ') + "Jack the Ripper"}},
      {"KeptLinePiecesAtItsIndent",
       Style::kFramed,
       {"        fprintf(stderr, \"usage: sha1-munge <sha1> [start] <file.pack>\\n\");"},
       {"        fprintf(stderr, \"usage: sha1-munge <sha1>", "        [start] <file.pack>\\n\");"}},
      {"KeptLinePiecesUnderItsColumn",
       Style::kFramed,
       {"  Parameters      Returns the number of parameters on the command line."},
       {"  Parameters      Returns the number of parameters on the", std::string(18, ' ') + "command line."}},
      {"WideKeptLineInitials",
       Style::kInitials,
       {std::string(10, ' ') + "IF (SegTab.Start>0) AND (SegTab.Flags AND $0001 = 0) THEN WriteLn(SegTab.Start);"},
       {" JD>" + std::string(11, ' ') + "IF (SegTab.Start>0) AND (SegTab.Flags AND $0001 = 0)",
        " JD>" + std::string(11, ' ') + "THEN WriteLn(SegTab.Start);"}},
      {"KeptLineWholeInitials",
       Style::kInitials,
       {"    Parameters    Returns the number of parameters on the command line."},
       {" JD>     Parameters    Returns the number of parameters on the command line."}},
      {"MarkAloneBeforeWideWordInitials", Style::kInitials, {"[1] " + kUrl75}, {" JD> [1]", " JD> " + kUrl75}},
      {"FormFeedOneColumn", Style::kFramed, {"\f"}, {"\f"}},
      {"IdeographsBreakBetweenThem",
       Style::kFramed,
       {Repeated(kHan, 40)},
       {Repeated(kHan, 32), Repeated(kHan, 8)},
       false,
       true},
      {"NoBreakBeforeAFullStop",
       Style::kFramed,
       {Repeated(kHan, 32) + kFullStop + Repeated(kHan, 4)},
       {Repeated(kHan, 31), Repeated(kHan, 1) + kFullStop + Repeated(kHan, 4)},
       false,
       true},
      {"IdeographsJoinedInAParagraph",
       Style::kInitials,
       {Repeated(kHan, 30) + kFullStop, Repeated(kHan, 30) + kFullStop},
       {" JD> " + Repeated(kHan, 30) + kFullStop + " " + Repeated(kHan, 2), " JD> " + Repeated(kHan, 28) + kFullStop},
       false,
       true},
      // A kept line (indented) breaks between ideographs too, its pieces at its indent.
      {"KeptIdeographsBreakBetweenThem",
       Style::kFramed,
       {"    " + Repeated(kHan, 40)},
       {"    " + Repeated(kHan, 30), "    " + Repeated(kHan, 10)},
       false,
       true},
      // In code page 437 the same bytes are letters of a word, which is cut.
      {"NoBreakInsideAWordInCodePage437",
       Style::kFramed,
       {Repeated(kHan, 30)},
       {Repeated(kHan, 21) + kHan.substr(0, 1), kHan.substr(1) + Repeated(kHan, 8)}},
  };
}

// Expects rather than asserts, so one run reports every fixture that differs and not just the
// first; the name in the output tells them apart.
TEST(ParagraphFixtures, EachRuleOnAPieceOfARealMessage) {
  for (const Fixture& f : Fixtures()) {
    std::vector<std::string> quote = LayOut(f.message, WindowOf(f));
    EXPECT_EQ(quote, f.quote) << f.name << ":\n" << Shown(quote);
  }
}

}  // namespace
