/*
 * Checks the paragraph layout by handing it a message as a list of lines and comparing the quote
 * lines that come out with expected ones. Fixed cases spell out the quote for a framed window of
 * 64 columns and for an initials window, whose lines carry the writer's initials. Generated
 * messages have no spelled-out quote, so they are held to properties instead: no byte lost, no
 * framed line too wide, and tabs that give the same quote as the blanks they stand for. A layout
 * is started, fed line by line and then finished, and its lines reach the test through the
 * callbacks of a sink.
 */
#include "quote/paragraph/paragraph_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "quote/paragraph/paragraph_testing.h"
#include "quote/window/column_measure.h"

namespace {

using namespace paragraph_testing;

// The same through a sink that takes a long line's front first.
struct InParts {
  // Holds finished lines, while front gathers the bytes of the line still being written; between
  // two lines front is empty.
  Collected collected;
  std::string front;
};

// May run several times for one line before CollectEnd, so it appends: the pieces must stay in the
// order they came.
void CollectFront(void* context, std::string_view front) { static_cast<InParts*>(context)->front.append(front); }

// Joins the last piece to the fronts before it, so Collect sees one whole line with the column
// count passed on unchanged. Without the clear at the end, the next line would begin with this
// one's bytes.
void CollectEnd(void* context, std::string_view line, std::size_t columns) {
  auto& parts = *static_cast<InParts*>(context);
  parts.front.append(line);
  Collect(&parts.collected, parts.front, columns);
  parts.front.clear();
}

// Takes the lines through start, line and finish in that order. The finish is needed because the
// last lines of a message are decided, and its last paragraph closed, when the end is known. The
// null argument means that no first pass over the message was made, so the layout works without a
// survey.
std::vector<std::string> LayOutInParts(const std::vector<std::string>& lines, const LayoutWindow& window) {
  InParts out;
  out.collected.utf8 = IsUtf8(window);
  auto layout = std::make_unique<ParagraphLayout>();
  StartLayout(*layout, window, LineSink{CollectEnd, &out, CollectFront}, nullptr);
  for (const std::string& line : lines) LayoutLine(*layout, line);
  FinishLayout(*layout);
  return out.collected.lines;
}

// An initials style narrower than the default, so short fixtures break.
LayoutWindow Initials() { return paragraph_testing::Initials(50); }
// Declared in this namespace, the two Initials hide those that the using-directive brings in. The
// qualified name in the body is therefore needed: a plain Initials(width) would call itself
// without end.
LayoutWindow Initials(std::size_t width) { return paragraph_testing::Initials(width); }

// One message with its expected quote in both styles. The initials column spells out the prefix on
// its lines, so a wrong prefix fails just as a wrong break does.
struct LayoutCase {
  const char* name;
  std::vector<std::string> message;
  std::vector<std::string> framed;    // the text of each body line, before padding
  std::vector<std::string> initials;  // " JD> " at 50 columns
};

// Shows where lines break and what happens to prefixes. In ReplyToReply the framed line up to
// "check that the" has 60 columns and " seen" would make 65, one past the 64, so the word moves
// down. In the initials style a line already quoted gains one ">" ("JD> " becomes "JD>> "), while
// a line of the writer's own gets " JD> " in front.
TEST(ParagraphLayout, LaysOutEachKindOfLineInAFrameAndAfterInitials) {
  // Lines with nothing to show differ by kind in the initials column: an empty line, or one that
  // holds just a color code, is written without a prefix, while a quoted blank such as ">" still
  // gains its mark and becomes ">>". Color codes take no columns when a line is measured.
  const LayoutCase cases[] = {
      {"ReplyToReply",
       {"JD> I think the branch is fine, but could you check that the seen", "JD> flag survives a rebase?",
        "JD>> Rebasing drops it, as far as I know; the hook only runs on", "JD>> merge and on commit.",
        "Checked: it survives."},
       {"JD> I think the branch is fine, but could you check that the", "JD> seen flag survives a rebase?",
        "JD>> Rebasing drops it, as far as I know; the hook only runs on", "JD>> merge and on commit.",
        "Checked: it survives."},
       {"JD>> I think the branch is fine, but could you", "JD>> check that the seen flag survives a rebase?",
        "JD>>> Rebasing drops it, as far as I know; the", "JD>>> hook only runs on merge and on commit.",
        " JD> Checked: it survives."}},
      {"ShellAfterLongLine",
       {"To try it, fetch the topic branch and apply the series on top of it",
        "    $ git checkout ai/topic ;# or \"git checkout -b ai/topic master\"", "    $ git am -sc3 mailbox",
        "and tell me what breaks."},
       {"To try it, fetch the topic branch and apply the series on top", "of it",
        " $ git checkout ai/topic ;# or \"git checkout -b ai/topic master\"", "    $ git am -sc3 mailbox",
        "and tell me what breaks."},
       {" JD> To try it, fetch the topic branch and apply", " JD> the series on top of it",
        " JD>     $ git checkout ai/topic ;# or \"git checkout -b ai/topic master\"", " JD>     $ git am -sc3 mailbox",
        " JD> and tell me what breaks."}},
      {"ShellAtLineStart",
       {"To try it, fetch the topic branch and apply the series on top of it:", "$ git checkout ai/topic",
        "$ git am -sc3 mailbox"},
       {"To try it, fetch the topic branch and apply the series on top", "of it:", "$ git checkout ai/topic",
        "$ git am -sc3 mailbox"},
       {" JD> To try it, fetch the topic branch and apply",
        " JD> the series on top of it:", " JD> $ git checkout ai/topic", " JD> $ git am -sc3 mailbox"}},
      {"Table",
       {"Node   Calls   Minutes", "1      120     3400", "2      98      2210"},
       {"Node   Calls   Minutes", "1      120     3400", "2      98      2210"},
       {" JD> Node   Calls   Minutes", " JD> 1      120     3400", " JD> 2      98      2210"}},
      {"ListWithHangingIndent",
       {"Steps:", "1. Unpack the archive into the door directory and run the setup program", "   once as the sysop.",
        "2) Edit the configuration.", "- a bullet item that is long enough to need a second line in the quote of it",
        "  continued here."},
       {"Steps:", "1. Unpack the archive into the door directory and run the setup", "   program once as the sysop.",
        "2) Edit the configuration.", "- a bullet item that is long enough to need a second line in the",
        "  quote of it continued here."},
       {" JD> Steps:", " JD> 1. Unpack the archive into the door directory",
        " JD>    and run the setup program once as", " JD>    the sysop.", " JD> 2) Edit the configuration.",
        " JD> - a bullet item that is long enough to need a", " JD>   second line in the quote of it",
        " JD>   continued here."}},
      {"Signature",
       {"See you.", "--", "John Doe   | john@example.org", "Sysop, The Example BBS"},
       {"See you.", "--", "John Doe   | john@example.org", "Sysop, The Example BBS"},
       {" JD> See you.", " JD> --", " JD> John Doe   | john@example.org", " JD> Sysop, The Example BBS"}},
      {"TearAndOrigin",
       {"Bye for now.", "--- CiteMaker 2.3", " * Origin: The Example BBS (1:234/567)"},
       {"Bye for now.", "--- CiteMaker 2.3", " * Origin: The Example BBS (1:234/567)"},
       {" JD> Bye for now.", " JD> --- CiteMaker 2.3", " JD>  * Origin: The Example BBS (1:234/567)"}},
      // In a message of wide lines; a message of short lines alone is
      // re-flowed (NarrowMessageReflowed among the fixtures).
      {"Poem",
       {"A poem that I read in a book at the library the other day goes like", "", "Roses are red,",
        "violets are blue,", "this line is a poem", "and so is this one."},
       {"A poem that I read in a book at the library the other day", "goes like", "", "Roses are red,",
        "violets are blue,", "this line is a poem", "and so is this one."},
       {" JD> A poem that I read in a book at the library", " JD> the other day goes like", "", " JD> Roses are red,",
        " JD> violets are blue,", " JD> this line is a poem", " JD> and so is this one."}},
      {"ThanksOverName", {"Thanks,", "John"}, {"Thanks,", "John"}, {" JD> Thanks,", " JD> John"}},
      {"TabIndented",
       {"Config:", "\tPATH=/usr/bin\tx", "done."},
       {"Config:", "        PATH=/usr/bin   x", "done."},
       {" JD> Config:", " JD>         PATH=/usr/bin   x", " JD> done."}},
      {"UrlFits",
       {"[1] https://example.org/a/rather/long/path/to/some/page.html and", "    the rest of the note."},
       {"[1] https://example.org/a/rather/long/path/to/some/page.html and", "    the rest of the note."},
       {" JD> [1]", " JD> https://example.org/a/rather/long/path/to/some/page.html",
        " JD>     and the rest of the note."}},
      {"UrlTooWide",
       {"See https://example.org/a/rather/long/path/to/some/page/that/is/long/and/longer.html for more."},
       {"See", "https://example.org/a/rather/long/path/to/some/page/that/is/long", "/and/longer.html for more."},
       {" JD> See", " JD> https://example.org/a/rather/long/path/to/some/page/that/is/long/and/longer.html",
        " JD> for more."}},
      {"ColorCodes",
       {"Some \x03"
        "1colored\x03"
        "0 words in a paragraph that is long enough to be broken in the quote",
        "and joined with \x03"
        "2this\x03"
        "0 line.",
        "\x03"
        "3",
        "After the blank."},
       {"Some \x03"
        "1colored \x03"
        "0words in a paragraph that is long enough to be",
        "broken in the quote and joined with \x03"
        "2this \x03"
        "0line.",
        "\x03"
        "3",
        "After the blank."},
       {" JD> Some \x03"
        "1colored \x03"
        "0words in a paragraph that is",
        " JD> long enough to be broken in the quote and",
        " JD> joined with \x03"
        "2this \x03"
        "0line.",
        "\x03"
        "3",
        " JD> After the blank."}},
      {"EditorWrapped",
       {"The editor wrapped this paragraph at seventy-two columns, as editors do,",
        "so the quote joins it again and breaks it at the window.  Two blanks", "after a full stop inside a line stay.",
        "e.g. a short line ends the paragraph, so this one begins another."},
       {"The editor wrapped this paragraph at seventy-two columns, as",
        "editors do, so the quote joins it again and breaks it at the",
        "window.  Two blanks after a full stop inside a line stay.",
        "e.g. a short line ends the paragraph, so this one", "begins another."},
       {" JD> The editor wrapped this paragraph at", " JD> seventy-two columns, as editors do, so the",
        " JD> quote joins it again and breaks it at the", " JD> window.  Two blanks after a full stop inside",
        " JD> a line stay.", " JD> e.g. a short line ends the paragraph, so this", " JD> one begins another."}},
      {"IndentedParagraph",
       {"    This paragraph is indented by four columns and wrapped by the",
        "    editor at about seventy columns, so it is one paragraph that is",
        "    re-flowed with the same indent on every line of it.", "Back at the margin."},
       {"    This paragraph is indented by four columns and wrapped by",
        "    the editor at about seventy columns, so it is one paragraph",
        "    that is re-flowed with the same indent on every line of it.", "Back at the margin."},
       {" JD>     This paragraph is indented by four", " JD>     columns and wrapped by the editor at",
        " JD>     about seventy columns, so it is one", " JD>     paragraph that is re-flowed with the same",
        " JD>     indent on every line of it.", " JD> Back at the margin."}},
      {"TwoIndentedLines",
       {"    only two lines with the same indent that the prose rule joins as",
        "    they are wrapped by an editor, and therefore kept as they are."},
       // Kept lines wider than the window whose text fits it: moved left.
       {"only two lines with the same indent that the prose rule joins as",
        "  they are wrapped by an editor, and therefore kept as they are."},
       {" JD>     only two lines with the same indent that the prose rule joins as",
        " JD>     they are wrapped by an editor, and therefore kept as they are."}},
      {"QuotedBlank",
       {"> first paragraph", ">", "> second paragraph", "> >", "> > deeper"},
       {"> first paragraph", ">", "> second paragraph", "> >", "> > deeper"},
       {">> first paragraph", ">>", ">> second paragraph", ">> >", ">> > deeper"}},
      {"WideWordInitials",
       {"word "
        "0123456789012345678901234567890123456789012345678901234567890123456789 next"},
       {"word", "0123456789012345678901234567890123456789012345678901234567890123", "456789 next"},
       {" JD> word", " JD> 0123456789012345678901234567890123456789012345678901234567890123456789", " JD> next"}},
      {"KeptWiderInitials",
       {"Name      Node   Calls in the last month, counted from the first day   Minutes"},
       // The pieces of a kept line under the text after its last column
       // gap; in an initials style only past 79 columns.
       {"Name      Node   Calls in the last month, counted from the", "                 first day   Minutes"},
       {" JD> Name      Node   Calls in the last month,", " JD>                  counted from the first",
        " JD>                  day   Minutes"}},
      {"ProseAfterListNotIndented",
       {"- item one", "next line at the margin"},
       {"- item one", "next line at the margin"},
       {" JD> - item one", " JD> next line at the margin"}},
      {"NotQuoted",
       {"cat>file is not a prefix", "  VO> > is one"},
       {"cat>file is not a prefix", "  VO> > is one"},
       {" JD> cat>file is not a prefix", "  VO>> > is one"}},
  };
  for (const LayoutCase& c : cases) {
    std::vector<std::string> framed = LayOut(c.message, Framed());
    std::vector<std::string> initials = LayOut(c.message, Initials());
    // EXPECT lets the loop go on after a mismatch, so one run reports both styles and the
    // remaining cases; the name and the style in the message tell them apart.
    EXPECT_EQ(framed, c.framed) << c.name << " (framed):\n" << Shown(framed);
    EXPECT_EQ(initials, c.initials) << c.name << " (initials):\n" << Shown(initials);
  }
}

// Unlike LayoutCase this has a window of its own and a single expected quote, because the limits
// under test depend on the width.
struct EdgeCase {
  const char* name;
  LayoutWindow window;
  std::vector<std::string> message;
  std::vector<std::string> quote;
};

// Pins down breaks that are one column or one word from going the other way. a60 + " bbb" is 60 +
// 1 + 3 = 64 columns and just fits. With " ccc" after it, "ccc" would be alone on the last line,
// so "bbb" moves down to join it; when more words follow "ccc", "bbb" stays where it is.
TEST(ParagraphLayout, BreaksAtTheLastBlankAtOrBeforeTheWindowsLastColumn) {
  const std::string a60(60, 'a');
  // Two of these words and a blank take 61 of the 64 columns and a third would make 92, so a
  // paragraph of three breaks after the second.
  const std::string b30(30, 'b');
  // The two cases without room lie on either side of the window kinds but under the same limit of
  // 20: 46 marks and a blank leave 64 - 47 = 17 columns, and nine marks, a tenth added by the
  // quote and a blank leave 30 - 11 = 19.
  const EdgeCase cases[] = {
      // A word that ends in the window's last column stays...
      {"FullLastLine", Framed(), {a60 + " bbb"}, {a60 + " bbb"}},
      // ...but gives way to a last line of one word.
      {"FullLineThenMore", Framed(), {a60 + " bbb ccc"}, {a60, "bbb ccc"}},
      {"FullLineThenJoinedLine",
       Framed(),
       {a60 + " bbb", "ccc and more words to join"},
       {a60 + " bbb", "ccc and more words to join"}},
      // The second line's indent is every continuation line's.
      {"SecondLineIndent",
       Framed(),
       {b30 + " " + b30 + " " + b30, "  and the second line of the paragraph goes on"},
       {b30 + " " + b30, "  " + b30 + " and the second line of the", "  paragraph goes on"}},
      // Every blank at a break goes, and none is added at the end.
      {"BlanksAtBreakDropped", Framed(), {a60 + ".  Next sentence."}, {a60 + ".", "Next sentence."}},
      // A prefix that leaves fewer than 20 columns keeps its lines whole.
      {"NoRoomFramed",
       Framed(),
       {std::string(46, '>') + " " + b30 + " " + b30},
       {std::string(46, '>'), b30 + " " + b30}},
      {"NoRoomInitials", Initials(30), {">>>>>>>>> " + b30 + " " + b30}, {">>>>>>>>>> " + b30 + " " + b30}},
      // Lines of different prefixes are never joined.
      {"PrefixesApart", Framed(), {"> " + a60 + "aa x", ">> y"}, {"> " + a60 + "aa", "> x", ">> y"}},
      // Prefixes that differ only in blanks are the same.
      {"SamePrefixByItsMarks", Framed(), {"> > " + b30 + " " + b30, ">> more"}, {"> > " + b30, "> > " + b30 + " more"}},
  };
  for (const EdgeCase& c : cases) {
    std::vector<std::string> quote = LayOut(c.message, c.window);
    EXPECT_EQ(quote, c.quote) << c.name << ":\n" << Shown(quote);
  }
}

// A quoted blank line whose prefix alone is wider than the frame is
// broken at the frame, as a kept line of text is, every byte kept.
TEST(ParagraphLayout, ABlankLineOfAPrefixWiderThanTheFrameStaysInIt) {
  // Seventy marks pass both widths, so the prefix has to be split at either one. The bytes are all
  // ASCII, which lets size() stand for columns.
  for (std::size_t width : {64, 44}) {
    LayoutWindow window = Framed();
    window.room.width = static_cast<long>(width);
    std::vector<std::string> quote = LayOut({std::string(70, '>'), "text"}, window);
    std::string joined;
    for (const std::string& line : quote) {
      EXPECT_LE(line.size(), width) << Shown(quote);
      // The pieces are joined with nothing between them, so the test accepts a break at whatever
      // place but fails on a byte that is dropped, doubled or added.
      joined += line;
    }
    EXPECT_EQ(joined, std::string(70, '>') + "text") << Shown(quote);
  }
}

// Sets the limit on how many lines after "--" still count as a signature: eight are kept whole,
// nine are laid out as ordinary text.
TEST(ParagraphLayout, SignatureNeedsAShortTail) {
  // Lines the prose rule joins: in the initials style's narrower window a
  // signature's lines stay whole, other lines are re-flowed.
  std::vector<std::string> message = {"--"};
  // Makes lines of 25 + 35 = 60 columns. With " JD> " before them they take 65, so in the
  // 50-column window a line kept whole can be told from one that was broken.
  for (int i = 0; i < 9; ++i)
    message.push_back("line " + std::to_string(i) + " of a long listing " + std::string(35, 'x'));
  std::vector<std::string> quote = LayOut(message, Initials());
  // One line for "--" and two for each of the nine that do not fit: 19 in all.
  EXPECT_EQ(quote.size(), 1 + 2 * 9u) << "nine lines after \"--\" are no signature:\n" << Shown(quote);
  message.pop_back();
  quote = LayOut(message, Initials());
  std::vector<std::string> whole;
  for (const std::string& line : message) whole.push_back(" JD> " + line);
  // Whole means 65 columns in a window of 50: a signature's lines may pass the width.
  EXPECT_EQ(quote, whole) << Shown(quote);
  // A line of another prefix ends the signature.
  message.push_back("> " + message.back());
  quote = LayOut(message, Initials());
  EXPECT_EQ(quote[quote.size() - 2], ">> line 7 of a long") << Shown(quote);
}

TEST(ParagraphLayout, TearLineOnlyBeforeAnOriginOrAtTheEnd) {
  const std::vector<std::string> early = {"--- a rule of dashes inside the text", "more text here that is prose",
                                          "and more", "and the end"};
  // The first line has 36 columns, so "more" would fit after it in 64. Finding it unchanged shows
  // that the next line was not joined to it.
  EXPECT_EQ(LayOut(early, Framed()).front(), "--- a rule of dashes inside the text");
  // The same window as above but for the flag, which takes the message's own tear and origin lines
  // out of the quote.
  LayoutWindow drop = Framed();
  drop.dropControlLines = true;
  // Both control lines go and leave no blank line in their place.
  EXPECT_EQ(LayOut({"Bye.", "--- Mail 1.0", " * Origin: Node (1:2/3)"}, drop), std::vector<std::string>{"Bye."});
  // Quoted control lines are text of the message quoted, not its own.
  EXPECT_EQ(LayOut({"> --- Mail 1.0", ">  * Origin: Node (1:2/3)"}, drop).size(), 2u);
}

// Checks that widths are counted in columns and not in bytes: the 34 characters take 68 columns,
// the prefix four. 64 - 4 = 60 columns hold 30 of them, and the other four go to a second line
// under the same prefix.
TEST(ParagraphLayout, UnicodeLettersAndColumns) {
  LayoutWindow window = Framed();
  window.room.count = ColumnCount::kUtf8;
  const std::string wide =
      "語語語語語語語語語語語語語語語語語語語語語語語語語語語語語語語語語語";  // 34 wide characters
  std::vector<std::string> quote = LayOut({"ЖД> " + wide}, window);
  // Has to be an ASSERT, since the lines below index quote[0] and quote[1].
  ASSERT_EQ(quote.size(), 2u) << Shown(quote);
  EXPECT_EQ(VisibleColumns(quote[0], true), 64u);
  // Six bytes, not four: the two letters of the prefix take two bytes each in UTF-8.
  EXPECT_EQ(quote[0].substr(0, 6), "ЖД> ");
  EXPECT_EQ(quote[1].substr(0, 6), "ЖД> ");
  // Exactly 64 columns but 66 bytes, as the bullet is three bytes long and one column wide.
  // Counted in bytes the line would not fit and would be broken.
  const std::string long1 = "• an item of a list with a bullet that the editor wrapped at the";
  EXPECT_EQ(LayOut({long1, "  end of the line", "  two"}, window),
            (std::vector<std::string>{long1, "  end of the line", "  two"}));
}

// Random messages: words, indents, tabs, list markers, codes, blank lines
// and quote prefixes.
std::vector<std::string> RandomMessage(std::mt19937& rng, bool quoted) {
  const std::vector<std::string> prefixes = {"> ", ">> ", "JD> ", "> > "};
  // Picked to run into the layout's special cases in the middle of ordinary text: list markers, a
  // shell prompt, a signature mark, tabs, color codes. The word of 70 letters is wider than either
  // window the random test uses.
  const std::vector<std::string> words = {"a",
                                          "the",
                                          "word",
                                          "quoting",
                                          "re-flow.",
                                          "x:",
                                          "--",
                                          "$",
                                          "1.",
                                          "- ",
                                          "\x03"
                                          "1",
                                          "\x03"
                                          "2red",
                                          "end!",
                                          "http://example.org/path/to/a/page",
                                          std::string(70, 'w'),
                                          "\t",
                                          "(a)",
                                          "::::",
                                          "Thanks,"};
  std::vector<std::string> message;
  // 0 to 39 lines, so an empty message is among the inputs.
  int lines = static_cast<int>(rng() % 40);
  for (int i = 0; i < lines; ++i) {
    // In a quoted message about half of the lines get a prefix, so quoted and unquoted lines meet
    // in varying orders. When quoted is false the && draws no number from rng.
    std::string line = quoted && rng() % 2 ? prefixes[rng() % prefixes.size()] : "";
    // One line in eight is left blank: either empty or, in a quoted message, possibly a prefix
    // with nothing after it.
    if (rng() % 8 == 0) {
      message.push_back(rng() % 2 ? "" : line);
      continue;
    }
    // One line in six gets an indent of 0 to 8 blanks, placed after the prefix.
    line.append(rng() % 6 == 0 ? rng() % 9 : 0, ' ');
    int count = static_cast<int>(rng() % 16);
    // The blank added after a word, doubled one time in five, also follows the last one, so lines
    // of words end in blanks that the layout may drop.
    for (int w = 0; w < count; ++w) line += words[rng() % words.size()] + (rng() % 5 == 0 ? "  " : " ");
    message.push_back(line);
  }
  return message;
}

// Reduces lines to the bytes a layout must keep, in order and without line ends, so that a message
// and its quote compare equal wherever the breaks fall. With the prefix "JD", both "JD> a b" and
// the pair "JD> a", "JD> b" give "ab". The first prefix that matches is taken off and the rest are
// not tried, so a longer one belongs before a shorter.
std::string NonBlankBytes(const std::vector<std::string>& lines, const std::vector<std::string>& prefixes) {
  std::string bytes;
  for (std::string_view line : lines) {
    for (const std::string& prefix : prefixes) {
      // substr stops at the line's end, so a line shorter than the prefix just fails to match.
      if (line.substr(0, prefix.size()) == prefix) {
        line.remove_prefix(prefix.size());
        break;
      }
    }
    for (char c : line) {
      // No word of RandomMessage contains ">", so leaving that mark out hides nothing but
      // prefixes.
      if (c != ' ' && c != '\t' && c != '>') bytes += c;
    }
  }
  return bytes;
}

TEST(ParagraphLayout, RandomMessagesKeepEveryByteAndTheWidth) {
  // A fixed seed, so that a failing round comes back on the next run. A draw added to or taken
  // from RandomMessage changes the messages that follow it.
  std::mt19937 rng(20);
  for (int round = 0; round < 3000; ++round) {
    // Even rounds hold unquoted lines alone; odd rounds mix in prefixes.
    bool quoted = round % 2 == 1;
    std::vector<std::string> message = RandomMessage(rng, quoted);
    // Framed: nothing passes the 64 columns, the prefixes included.
    std::vector<std::string> framed = LayOut(message, Framed());
    for (const std::string& line : framed) ASSERT_LE(VisibleColumns(line, false), 64u) << Shown(framed);
    // The ">" of the prefixes are left out of the comparison: a prefix is
    // written again on every line of its paragraph, and once more in an
    // initials style.
    ASSERT_EQ(NonBlankBytes(framed, {"JD"}), NonBlankBytes(message, {"JD"})) << Shown(message) << Shown(framed);
    // Here the quote's lines begin either with the prefix " JD> " or with a message prefix that
    // gained a mark, so both forms are taken off before comparing.
    std::vector<std::string> initials = LayOut(message, Initials(40));
    ASSERT_EQ(NonBlankBytes(initials, {" JD> ", "JD"}), NonBlankBytes(message, {"JD"}))
        << Shown(message) << Shown(initials);
    for (const std::string& line : initials) {
      if (VisibleColumns(line, false) <= 40) continue;
      // Past the width only a word of its own or a line kept whole.
      std::string_view text = std::string_view(line).substr(line.find_first_of(" ") + 1);
      // A line without a blank is examined from its start, because npos + 1 wraps round to 0.
      // Blanks before the word are skipped, so an indented word still counts as one.
      bool oneWord = text.find_first_not_of(' ') == std::string_view::npos ||
                     text.substr(text.find_first_not_of(' ')).find(' ') == std::string_view::npos;
      bool keptWhole = false;
      for (const std::string& original : message)
        keptWhole |= original.find(text.substr(text.find_first_not_of(' '))) != std::string::npos;
      ASSERT_TRUE(oneWord || keptWhole || line.find('\t') == std::string::npos) << Shown(initials);
    }
  }
}

// line with its tabs turned into blanks to the next 8-column stop, as the
// rules read it; the test's lines hold ASCII, color codes and "日".
std::string ExpandedByHand(std::string_view line) {
  std::string out;
  // Counts columns shown, not bytes written: a color code adds none and "日" adds two. For "x\t日\t"
  // the first tab gives 7 blanks to column 8, the character ends at 10, and the second tab gives 6
  // blanks to 16.
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '\t') {
      // Between 1 and 8 blanks: a tab that already stands on a stop moves on to the next one. The
      // append comes before column changes, since both lines work out the same distance from it.
      out.append(8 - column % 8, ' ');
      column += 8 - column % 8;
    } else if (line[at] == '\x03' && at + 1 < line.size() && line[at + 1] >= '0' && line[at + 1] <= '7') {
      // Copies the code with its digit and leaves column alone. A \x03 without a digit from 0 to 7
      // after it falls through to the last branch and counts as one column.
      out += line.substr(at, 2);
      ++at;
    } else if (line.substr(at, 3) == "日") {
      out += "日";
      column += 2;
      // Together with the loop's own ++at this passes the three bytes of the character.
      at += 2;
    } else {
      out += line[at];
      ++column;
    }
  }
  return out;
}

// Returns whole units, so the text may run past bytes: "ab\tc" asked for 10 gives 12. The unit
// must not be empty, or the loop would not end.
std::string Repeated(std::string_view unit, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += unit;
  return text;
}

// Lines of tabs are written as their tabs are expanded, a block at a time:
// the quote is that of the same lines with the blanks in place, in every
// window, through either kind of sink, and past many blocks.
TEST(ParagraphLayout, TabsExpandedAsTheLineIsWrittenGiveTheSameLines) {
  const std::size_t kLong = 300 * 1024;  // several of the blocks a line is written in
  // The lines put tabs where a rule has to look past them: inside a prefix, before a repeat of the
  // same prefix, in tear, origin and signature lines, and ahead of a lone color code at the very
  // end. Expanding makes them far longer: the 307,200 tabs of the first become 2,457,600 blanks.
  const std::vector<std::string> kTabbed = {
      Repeated("\t", kLong) + "x",
      Repeated("x\t", kLong),
      "JD> " + Repeated("ab\tc", kLong) + " end",
      "JD>\t" +
          Repeated("\t\x03"
                   "1",
                   kLong) +
          "x",
      "AB> CD>\t" + Repeated("AB> CD>\t", kLong) + "   x",
      Repeated("\t", kLong) +
          "\x03"
          "2",
      "JD> " + Repeated("\t", kLong) +
          "\x03"
          "3",
      "AB> CD>\t---\tfoo\t\tbar",
      "AB> C> \t* Origin:\tx\t\ty",
      "--\t\t",
      "x\t" + Repeated("日\t", kLong),
      "\t\t  \t",
      "  JD> x\t\ty" + std::string(100, 'z') + "\t\t" + std::string(100, 'w'),
  };
  for (bool utf8 : {false, true}) {
    // The window is a copy, so the column count set below does not carry over to another pass.
    for (LayoutWindow window : {Framed(), Initials(40)}) {
      window.room.count = utf8 ? ColumnCount::kUtf8 : ColumnCount::kBytes;
      for (const std::string& line : kTabbed) {
        // ExpandedByHand gives "日" two columns, which holds when columns are counted as UTF-8;
        // counted by bytes the tab stops would fall elsewhere.
        if (!utf8 && line.find("日") != std::string::npos) continue;
        // A line of text on either side brings in the joining of neighbors, which also has to come
        // out the same for tabs and blanks.
        std::vector<std::string> message = {"before", line, "after"};
        std::vector<std::string> expanded = {"before", ExpandedByHand(line), "after"};
        // Names the failing case by its first 40 bytes. The comparisons below use EXPECT_TRUE on
        // ==, which does not print the two quotes; these can run to megabytes.
        SCOPED_TRACE(line.substr(0, 40) + (utf8 ? ", UTF-8" : "") + (window.initials ? ", initials" : ", framed"));
        std::vector<std::string> want = LayOut(expanded, window);
        EXPECT_TRUE(LayOut(message, window) == want);
        // The same expected lines serve for the sink that takes fronts, so splitting a long line
        // into pieces must not change a byte of it.
        EXPECT_TRUE(LayOutInParts(message, window) == want);
      }
    }
  }
}

}  // namespace
