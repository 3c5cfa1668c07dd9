/*
 * Checks the readers of a line's form against tables of sample lines. Code and prompt samples pass
 * through ClassifyLine and are judged by keptAlone, so they also depend on how it measures indent,
 * gaps and symbols. The attribution, patch, sentence and prefix samples go straight to their
 * readers, already cut down to the text those expect.
 */
#include "quote/paragraph/line_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "quote/paragraph/line_kinds.h"

namespace {

// Facts of a line as the layout reads it: code and prompts make it kept.
LineFacts Facts(const std::string& line) {
  LineFacts facts;
  ClassifyLine(line, false, facts);
  return facts;
}

TEST(LineForms, ProgramCodeNeedsTwoMarks) {
  struct Case {
    const char* line;
    bool code;
  };
  // A tab, three inner blanks or symbols making up half of the text also set keptAlone, so a
  // sample must stay clear of these to show anything about code. "x := y (* set it *)" just does:
  // 6 symbols of 13 shown characters, and 2 * 6 < 13. "#include <stdio.h>" has 4 of 17, under a
  // quarter, so its symbols add no second mark.
  const Case cases[] = {
      {"SS1:=STmp1+'.'+STmp2;", true},    // ":=" and ";"
      {"WriteLn(SegTab.Start);", true},   // a call and ";"
      {"begin", false},                   // a first word alone
      {"begin { the main loop }", true},  // first word and a comment
      {"x := y (* set it *)", true},      // ":=" and a comment
      {"for I := 1 to 3 do", true},       // ":=" and "for" in a line that is no prose
      {"int main(void) {", true},
      {"Use the Exec() procedure to run it.", false},          // one mark: a call
      {"for the whole thread and its first message;", false},  // ";" alone: "for" is English in prose
      {"if you can, call me (at home) tonight;", false},
      {"#include <stdio.h>", false},  // a first word alone
      {"#define MAX(a, b) ((a) > (b))", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Facts(c.line).keptAlone, c.code) << c.line;
}

TEST(LineForms, ShellPromptsAreKept) {
  // The last sample's three leading blanks are indent and make no column gap, which is looked for
  // only from the first non-blank on.
  for (const char* line : {"$ make all", "% ls -l", "# rm -rf build", "   $ git log"}) {
    EXPECT_TRUE(Facts(line).keptAlone) << line;
  }
  for (const char* line : {"$5 is the price", "#1 of the list", "100% of the calls"}) {
    EXPECT_FALSE(Facts(line).keptAlone) << line;
  }
}

TEST(LineForms, AttributionLines) {
  struct Case {
    const char* content;
    Attribution form;
  };
  const Case cases[] = {
      {"-=> Quoting John Doe to All <=-", Attribution::kLine},
      {"Quoting message from Bill", Attribution::kLine},
      {"* In a message to All, Bill said:", Attribution::kLine},
      {"In a msg dated 1 Jun 94", Attribution::kLine},
      {"In a message I wrote last week", Attribution::kNone},
      {"In article <1@x.org>, Bill wrote:", Attribution::kLine},
      {"In <1@x.org> Bill writes", Attribution::kLine},
      {"In article 12, Bill wrote", Attribution::kNone},
      {"On Mon, 3 Jun, Bill wrote:", Attribution::kLine},
      {"On Mon, 3 Jun, Bill writes :", Attribution::kLine},
      {"On Monday the node was down.", Attribution::kNone},
      {"Bill said:", Attribution::kColonEnd},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAttribution(c.content), c.form) << c.content;
}

TEST(LineForms, PatchLines) {
  struct Case {
    const char* text;
    DiffForm form;
  };
  // "--- GoldED 2.40" is a tear line to ReadControlLines, so "--- " without "a/" must not count as
  // a patch's file line.
  const Case cases[] = {
      {"@@ -1,3 +1,3 @@", DiffForm::kHunkHeader},
      {"@@ -12 +12,2 @@ int main()", DiffForm::kHunkHeader},
      {"@@ -x +1 @@", DiffForm::kNone},
      {"@@ the middle", DiffForm::kNone},
      {"diff --git a/x b/x", DiffForm::kFileLine},
      {"index 0123abcd..4567ef01 100644", DiffForm::kFileLine},
      {"index 012..456", DiffForm::kNone},
      {"index of the archive", DiffForm::kNone},
      {"--- a/src/x.cpp", DiffForm::kFileLine},
      {"+++ b/src/x.cpp", DiffForm::kFileLine},
      {"--- GoldED 2.40", DiffForm::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadDiffForm(c.text), c.form) << c.text;
}

TEST(LineForms, SentenceEndsAndPrefixLookingWords) {
  for (const char* end : {"at all.", "Really?!", "as follows:", "he said \"no.\"", "(see above.)"}) {
    EXPECT_TRUE(EndsSentence(end)) << end;
  }
  for (const char* end : {"and then", "e.g", "a list,"}) EXPECT_FALSE(EndsSentence(end)) << end;
  for (const char* word : {">", ">trailer", ">>tmp", "om>", "JD>", "abc>x"})
    EXPECT_TRUE(LooksLikePrefix(word, false)) << word;
  // Three letters are the limit, as in GroupEnd: "abc>x" above still passes, "abcd>" has one too
  // many.
  for (const char* word : {"<sha1>", "abcd>", "a-b>", "0>", "x"}) EXPECT_FALSE(LooksLikePrefix(word, false)) << word;
}

}  // namespace
