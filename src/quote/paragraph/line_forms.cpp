/*
 * Tells from the text of a single line what form it has: program code, a shell prompt, an
 * attribution, a patch line, a sentence's end or a quote prefix. The functions keep no state and
 * can be called in any order. Code is judged by adding up marks, with helpers that split words at
 * blanks and cut off comments, while the other forms are matched by their openings or endings. The
 * Skip helpers return the position after what they matched, or npos.
 */
#include "quote/paragraph/line_forms.h"

#include <array>
#include <cctype>

#include "charset/letters.h"
#include "quote/window/column_measure.h"

namespace {

bool StartsWith(std::string_view text, std::string_view front) { return text.substr(0, front.size()) == front; }
bool EndsWith(std::string_view text, std::string_view back) {
  return text.size() >= back.size() && text.substr(text.size() - back.size()) == back;
}
bool IsAsciiAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
// Letters beyond ASCII count as letters, in either charset.
bool IsWordLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || static_cast<unsigned char>(c) >= 0x80;
}

std::string_view FirstWord(std::string_view content) { return content.substr(0, content.find(' ')); }

// Each word by itself, blanks between them skipped.
template <typename Visit>
void ForEachWord(std::string_view content, Visit visit) {
  // "a  b" gives "a" and "b": the second blank yields an empty stretch, which is not visited. At
  // the end at may be one past the size.
  for (std::size_t at = 0; at < content.size();) {
    std::size_t end = content.find(' ', at);
    if (end == std::string_view::npos) end = content.size();
    if (end != at) visit(content.substr(at, end - at));
    at = end + 1;
  }
}

bool HoldsWord(std::string_view content, std::string_view word) {
  bool found = false;
  ForEachWord(content, [&](std::string_view w) { found |= w == word; });
  return found;
}

// A letter, then letters, digits, "_", "'" or "-", between opening and
// closing marks.
bool IsPlainWord(std::string_view word) {
  // So "(don't)." is judged as "don't" and passes, while "x:=5" fails at the colon and "..." has
  // nothing left.
  constexpr std::string_view kOpen = "(\"'[<", kClose = ".,;:!?)\"']>";
  while (!word.empty() && kOpen.find(word.front()) != std::string_view::npos) word.remove_prefix(1);
  while (!word.empty() && kClose.find(word.back()) != std::string_view::npos) word.remove_suffix(1);
  if (word.empty() || !IsWordLetter(word[0])) return false;
  for (char c : word) {
    if (!IsWordLetter(c) && !IsAsciiAlnum(c) && c != '_' && c != '\'' && c != '-') return false;
  }
  return true;
}

// Five or more words, at least 70 in a hundred of them plain words.
bool IsProseLike(std::string_view content) {
  std::size_t words = 0, plain = 0;
  ForEachWord(content, [&](std::string_view w) {
    ++words;
    plain += IsPlainWord(w) ? 1 : 0;
  });
  // Whole numbers in place of a fraction: of five words four must be plain, as 10 * 3 is less than
  // 7 * 5.
  return words >= 5 && 10 * plain >= 7 * words;
}

// Whether a c in text has a byte before it that before accepts.
template <typename Before>
bool AnyWith(std::string_view text, char c, Before before) {
  // Starting at 1 keeps text[at - 1] inside the text; a c in the first place has nothing before it
  // and never counts.
  for (std::size_t at = text.find(c, 1); at != std::string_view::npos; at = text.find(c, at + 1)) {
    if (before(text[at - 1])) return true;
  }
  return false;
}

struct Comment {
  std::string_view open, close;
};
constexpr std::array<Comment, 3> kComments = {{{"{", "}"}, {"(*", "*)"}, {"/*", "*/"}}};

// content without a comment that ends it; found: whether there was one.
std::string_view WithoutTrailingComment(std::string_view content, bool& found) {
  found = false;
  for (const Comment& comment : kComments) {
    if (!EndsWith(content, comment.close)) continue;
    std::size_t open = content.rfind(comment.open, content.size() - comment.close.size());
    if (open == std::string_view::npos || open + comment.open.size() > content.size() - comment.close.size()) continue;
    found = true;
    std::string_view rest = content.substr(0, open);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    return rest;
  }
  return content;
}

bool HoldsWholeComment(std::string_view content) {
  for (const Comment& comment : kComments) {
    std::size_t open = content.find(comment.open);
    if (open != std::string_view::npos &&
        content.find(comment.close, open + comment.open.size()) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Words that begin a line of Pascal, C or assembly; those that are also
// English are no mark in a line that reads as prose.
bool BeginsCode(std::string_view content) {
  static constexpr std::string_view kCode[] = {"procedure", "function", "program",  "unit",   "uses", "var",   "const",
                                               "type",      "begin",    "end",      "if",     "for",  "while", "repeat",
                                               "until",     "with",     "case",     "asm",    "mov",  "push",  "pop",
                                               "int",       "return",   "#include", "#define"};
  // An entry here works only if kCode holds it too, as this list is read after a match there.
  static constexpr std::string_view kEnglish[] = {"function", "program", "unit", "type", "end", "if",
                                                  "for",      "while",   "with", "case", "int", "return"};
  std::string_view word = FirstWord(content);
  while (!word.empty() && !IsAsciiAlnum(word.back())) word.remove_suffix(1);
  auto same = [word](std::string_view keyword) {
    if (keyword.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
    }
    return true;
  };
  for (std::string_view keyword : kCode) {
    if (!same(keyword)) continue;
    for (std::string_view english : kEnglish) {
      // "If you want to go there" is six plain words, so its "If" marks no code; "if x" is too
      // short to be prose.
      if (english == keyword) return !IsProseLike(content);
    }
    return true;
  }
  return false;
}

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  std::size_t from = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  return at == from ? std::string_view::npos : at;
}

// "N" or "N,M" at text[at], then after; returns the position after it.
std::size_t SkipRange(std::string_view text, std::size_t at, std::string_view after) {
  // In "@@ -12,3 +12,4 @@", starting at 4 with after " +", the first number ends at 6 and the
  // second at 8; 10 is returned, where the next range begins.
  at = SkipDigits(text, at);
  if (at == std::string_view::npos) return at;
  if (at < text.size() && text[at] == ',') at = SkipDigits(text, at + 1);
  if (at == std::string_view::npos || text.substr(at, after.size()) != after) return std::string_view::npos;
  return at + after.size();
}

std::size_t SkipHex(std::string_view text, std::size_t at) {
  std::size_t from = at;
  while (at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at]))) ++at;
  return at - from >= 4 ? at : std::string_view::npos;
}

}  // namespace

// Two marks make a line code; a single one does so just when the line also begins with a code
// word. "x := Foo(1);" has three: the assignment, the name before "(" and the ";" at its end.
// symbols must not exceed shown, or the subtraction below wraps.
bool IsProgramCode(std::string_view content, std::size_t symbols, std::size_t shown) {
  // The marks inside the line, a memchr at a time (most lines hold none
  // of these bytes): ":=", a name before "(" or "[", and whether a comment
  // may open (its close is looked for only then).
  bool assigns = AnyWith(content, '=', [](char before) { return before == ':'; });
  auto name = [](char before) { return IsAsciiAlnum(before); };
  bool call = AnyWith(content, '(', name) || AnyWith(content, '[', name);
  bool mayComment = content.find('{') != std::string_view::npos ||
                    AnyWith(content, '*', [](char before) { return before == '(' || before == '/'; });
  int marks = (assigns ? 1 : 0) + (call ? 1 : 0);
  bool trailingComment = false;
  // The end mark is read from what stands before a trailing comment: "x := 1; { set }" ends in
  // ";", and the "}" of a lone "{ note }" is not taken for a block's end.
  std::string_view code = mayComment ? WithoutTrailingComment(content, trailingComment) : content;
  marks += !code.empty() && (code.back() == ';' || code.back() == '{' || code.back() == '}') ? 1 : 0;
  // More than a quarter symbols: with 20 shown, 6 symbols give 56 < 60 and a mark, 5 give 60 and
  // none.
  marks += 4 * (shown - symbols) < 3 * shown ? 1 : 0;
  if (marks >= 2) return true;
  marks += mayComment && (trailingComment || HoldsWholeComment(content)) ? 1 : 0;
  if (marks >= 2) return true;
  return marks == 1 && BeginsCode(content);
}

// At most three blanks, the sign, exactly one blank and then text: "$ ls" is a prompt, "$5" and "#
// title" are not.
bool IsShellPrompt(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && at < 3 && text[at] == ' ') ++at;
  char c = at < text.size() ? text[at] : 0;
  return (c == '$' || c == '%' || c == '#') && at + 2 < text.size() && text[at + 1] == ' ' && text[at + 2] != ' ';
}

Attribution ReadAttribution(std::string_view content) {
  Attribution colonEnd = EndsWith(content, ":") ? Attribution::kColonEnd : Attribution::kNone;
  // Every opening below begins with one of these.
  if (content.empty() || std::string_view("-*=QIO").find(content[0]) == std::string_view::npos) return colonEnd;
  std::string_view text = content;
  for (std::string_view arrow : {"-=>", "*>", "=>", "->"}) {
    if (StartsWith(text, arrow)) {
      text.remove_prefix(arrow.size());
      if (StartsWith(text, " ")) text.remove_prefix(1);
      break;
    }
  }
  if (StartsWith(text, "Quoting")) return Attribution::kLine;
  std::string_view letter = StartsWith(content, "* ") ? content.substr(2) : content;
  for (std::string_view opening : {"In a message", "In a msg", "In a letter"}) {
    if (!StartsWith(letter, opening)) continue;
    // "In a message" may also begin ordinary prose, so one of these has to stand in the line as a
    // word of its own.
    for (std::string_view word : {"to", "dated", "on", "originally"}) {
      if (HoldsWord(letter, word)) return Attribution::kLine;
    }
  }
  for (std::string_view opening : {"In <", "In article <", "In message <"}) {
    if (StartsWith(content, opening) && content.find('>', opening.size()) != std::string_view::npos) {
      return Attribution::kLine;
    }
  }
  // "On Monday X wrote:" passes, with or without a blank before the colon; "On the table:" falls
  // through to the colon ending.
  if (StartsWith(content, "On ")) {
    std::string_view end = content;
    if (EndsWith(end, ":")) {
      end.remove_suffix(1);
      if (EndsWith(end, " ")) end.remove_suffix(1);
      if (EndsWith(end, "wrote") || EndsWith(end, "writes")) return Attribution::kLine;
    }
  }
  return colonEnd;
}

DiffForm ReadDiffForm(std::string_view text) {
  if (text.empty() || std::string_view("@d-+i").find(text[0]) == std::string_view::npos) return DiffForm::kNone;
  if (StartsWith(text, "@@ -")) {
    std::size_t at = SkipRange(text, 4, " +");
    if (at != std::string_view::npos && SkipRange(text, at, " @@") != std::string_view::npos)
      return DiffForm::kHunkHeader;
    return DiffForm::kNone;
  }
  // The "a/" and "b/" keep a tear line such as "--- Mystic" from being read as a patch's.
  if (StartsWith(text, "diff --git ") || StartsWith(text, "--- a/") || StartsWith(text, "+++ b/")) {
    return DiffForm::kFileLine;
  }
  if (StartsWith(text, "index ")) {
    std::size_t at = SkipHex(text, 6);
    if (at != std::string_view::npos && text.substr(at, 2) == ".." && SkipHex(text, at + 2) != std::string_view::npos) {
      return DiffForm::kFileLine;
    }
  }
  return DiffForm::kNone;
}

// Closing marks are passed over first, so a line ending in "above.)" counts through its full stop;
// a line of such marks alone does not.
bool EndsSentence(std::string_view content) {
  constexpr std::string_view kClosing = "\"')]}";
  while (!content.empty() && kClosing.find(content.back()) != std::string_view::npos) content.remove_suffix(1);
  if (content.empty()) return false;
  char c = content.back();
  return c == '.' || c == '!' || c == '?' || c == ':';
}

// True for a ">" after at most three letters: ">", "JD>" and "ABC>" pass, "ABCD>" and " JD>" do
// not. The answer falls within four characters, which kLookPast in the kept lines relies on, so a
// higher limit here needs more bytes held there.
bool LooksLikePrefix(std::string_view word, bool utf8) {
  std::size_t at = 0;
  for (int letters = 0; at < word.size(); ++letters) {
    if (word[at] == '>') return true;
    if (letters == 3) return false;
    // Steps by whole characters, so a UTF-8 letter of several bytes counts as one of the three.
    BodyChar ch = BodyCharAt(word, at, utf8);
    if (ch.colorCode || !IsLetter(ch.c)) return false;
    at += ch.length;
  }
  return false;
}
