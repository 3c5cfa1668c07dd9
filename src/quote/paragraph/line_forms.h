// The forms of a line's text that the paragraph rules read by their
// words and marks: program code, a shell prompt, the line that names
// whom a quote is from, a patch's lines, a sentence's end, and a word
// that looks like a quote prefix. Each looks at the text of one line
// after its quote prefix (content: from its first non-blank, trailing
// blanks dropped).
#pragma once

#include <cstddef>
#include <string_view>

// Two or more marks of code: ":=", a last character ";" "{" "}" (before
// a trailing comment), a name followed by "(" or "[", a quarter or more
// symbols (symbols of shown characters), a first word that begins code,
// a whole comment.
bool IsProgramCode(std::string_view content, std::size_t symbols, std::size_t shown);
// "$", "%" or "#", a blank and a non-blank (text: after the prefix, with
// its indent).
bool IsShellPrompt(std::string_view text);

enum class Attribution { kNone, kLine, kColonEnd };
// kLine: a line that says whom the quote below is from ("In article
// <...>, X wrote:", " -=> Quoting X to All <=-"); kColonEnd: any other
// line that ends with ":", which is one when a deeper quote follows it.
Attribution ReadAttribution(std::string_view content);

enum class DiffForm { kNone, kHunkHeader, kFileLine };
// "@@ -1,3 +1,3 @@", or the lines before a patch's hunks ("diff --git ",
// "index 0123abc..4567def", "--- a/", "+++ b/").
DiffForm ReadDiffForm(std::string_view text);
// A hunk goes on over lines that begin with one of these.
inline bool GoesOnInHunk(std::string_view text) {
  return text.empty() || text[0] == '+' || text[0] == '-' || text[0] == ' ' || text[0] == '\\';
}

// Ends with ".", "!", "?" or ":", then any closing quotes or brackets.
bool EndsSentence(std::string_view content);
// Up to three letters, then ">": a word a reader takes for a quote
// prefix at the start of a line (">", ">trailer", "JD>").
bool LooksLikePrefix(std::string_view word, bool utf8);
