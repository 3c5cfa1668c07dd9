#include "quote/line_kinds.h"

#include <array>
#include <cstring>

#include "charset/letters.h"
#include "platform/cp437.h"
#include "quote/body_measure.h"

namespace {

constexpr std::size_t kTabStop = 8;
constexpr std::size_t kMaxPrefixIndent = 3;
constexpr std::size_t kMaxGroupLetters = 3;
constexpr std::size_t kKeptBlankRun = 3;

// Code page 437 bytes (and ASCII in UTF-8) by what the rules ask of them.
enum ByteClass : unsigned char { kOther, kBlank, kWordChar };

std::array<ByteClass, 256> MakeByteClasses() {
  std::array<ByteClass, 256> classes{};
  for (int b = 0; b < 256; ++b) {
    classes[b] = IsLetterOrDigit(cp437::kGlyphs[b]) && b >= 0x20 ? kWordChar : kOther;
  }
  classes[' '] = kBlank;
  return classes;
}
const std::array<ByteClass, 256> kByteClasses = MakeByteClasses();

// The first byte at or after from that is neither a blank nor part of a
// color code; the text's size when there is none.
std::size_t ShownFrom(std::string_view text, std::size_t from) {
  while (from < text.size() && (text[from] == ' ' || IsColorCodeAt(text, from))) from += text[from] == ' ' ? 1 : 2;
  return from;
}

// raw with each tab turned into the blanks up to the next stop (columns
// counted from the line's first, codes taking none) and trailing blanks
// dropped.
void ExpandTabs(std::string_view raw, bool utf8, LineFacts& facts) {
  std::string& text = facts.text;
  facts.heldTab = std::memchr(raw.data(), '\t', raw.size()) != nullptr;
  if (!facts.heldTab) {
    text.assign(raw);
  } else {
    text.clear();
    std::size_t column = 0;
    for (std::size_t at = 0; at < raw.size();) {
      if (raw[at] == '\t') {
        std::size_t blanks = kTabStop - column % kTabStop;
        text.append(blanks, ' ');
        column += blanks;
        ++at;
        continue;
      }
      BodyChar ch = BodyCharAt(raw, at, utf8);
      text.append(raw.substr(at, ch.length));
      column += ch.columns;
      at += ch.length;
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// One group of a quote prefix at text[at]: up to three letters, then ">".
// Returns the position after the ">", or 0.
std::size_t GroupEnd(std::string_view text, std::size_t at, bool utf8) {
  for (std::size_t letters = 0; at < text.size(); ++letters) {
    if (text[at] == '>') return at + 1;
    if (letters == kMaxGroupLetters) return 0;
    BodyChar ch = BodyCharAt(text, at, utf8);
    if (ch.colorCode || !IsLetter(ch.c)) return 0;
    at += ch.length;
  }
  return 0;
}

void ReadPrefix(LineFacts& facts, bool utf8) {
  std::string_view text = facts.text;
  std::size_t at = 0;
  std::size_t blanks = 0;
  while (at < text.size() && (text[at] == ' ' || IsColorCodeAt(text, at))) {
    if (text[at] == ' ') ++blanks;
    at += text[at] == ' ' ? 1 : 2;
  }
  if (blanks > kMaxPrefixIndent) return;
  std::size_t end = GroupEnd(text, at, utf8);
  if (end == 0) return;
  std::size_t markEnd = end;
  for (;;) {
    std::size_t next = end < text.size() && text[end] == ' ' ? end + 1 : end;
    std::size_t more = next < text.size() ? GroupEnd(text, next, utf8) : 0;
    if (more == 0) break;
    end = more;
  }
  if (end < text.size() && text[end] != ' ') return;  // "cat>file"
  facts.markEnd = markEnd;
  facts.prefixEnd = end < text.size() ? end + 1 : end;
  for (std::size_t i = 0; i < end; ++i) {
    if (IsColorCodeAt(text, i)) {
      ++i;
    } else if (text[i] != ' ') {
      facts.prefixKey += text[i];
    }
  }
  facts.prefixColumns = VisibleColumns(text.substr(0, facts.prefixEnd), utf8);
}

// "-", "*", "+" (and "•" in UTF-8), or "1." "12)" "a)" "(a)" "[1]", then a
// blank. Returns the position after the marker, or 0.
std::size_t ListMarkerEnd(std::string_view text, std::size_t at, bool utf8) {
  char c = text[at];
  if (c == '-' || c == '*' || c == '+') return at + 1;
  if (utf8 && text.substr(at, 3) == "\xE2\x80\xA2") return at + 3;
  char close = 0;
  if (c == '(' || c == '[') {
    close = c == '(' ? ')' : ']';
    ++at;
  }
  std::size_t from = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - from < 9) ++at;
  if (at == from && at < text.size() && text[at] >= 'a' && text[at] <= 'z') ++at;
  if (at == from || at >= text.size()) return 0;
  if (close != 0) return text[at] == close ? at + 1 : 0;
  return text[at] == '.' || text[at] == ')' ? at + 1 : 0;
}

void ReadListMarker(LineFacts& facts, std::size_t firstShown, bool utf8) {
  std::string_view text = facts.text;
  std::size_t end = ListMarkerEnd(text, firstShown, utf8);
  if (end == 0 || end >= text.size() || text[end] != ' ') return;
  std::size_t itemText = text.find_first_not_of(' ', end);
  facts.listItem = true;
  facts.itemTextIndent = VisibleColumns(text.substr(facts.prefixEnd, itemText - facts.prefixEnd), utf8);
}

// The first word's measure, the inner blank runs and the share of symbols,
// in one walk over the content.
void ReadContent(LineFacts& facts, bool utf8) {
  std::string_view text = facts.text;
  std::size_t shown = 0;
  std::size_t symbols = 0;
  std::size_t blankRun = 0;
  bool inFirstWord = true;
  bool longRun = false;
  for (std::size_t at = facts.textStart; at < text.size();) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    BodyChar ch = byte < 0x80 || !utf8 ? BodyChar{1, 1, byte, false} : BodyCharAt(text, at, utf8);
    if (byte == 3 && IsColorCodeAt(text, at)) ch = {2, 0, U'\x03', true};
    at += ch.length;
    if (ch.colorCode) continue;
    if (byte == ' ') {
      ++blankRun;
      inFirstWord = false;
      continue;
    }
    if (blankRun >= kKeptBlankRun) longRun = true;
    blankRun = 0;
    if (ch.columns == 0) continue;  // a mark on the character before
    bool wordChar = byte < 0x80 || !utf8 ? kByteClasses[byte] == kWordChar : IsLetterOrDigit(ch.c);
    ++shown;
    if (!wordChar) ++symbols;
    if (inFirstWord) {
      facts.firstWordColumns += ch.columns;
      facts.firstWordHasLetterOrDigit |= wordChar;
    }
  }
  facts.keptAlone = facts.heldTab || longRun || 2 * symbols >= shown;
}

void ReadControlLines(LineFacts& facts) {
  std::string_view content = ContentText(facts);
  facts.dashDash = facts.indent == 0 && content == "--";
  facts.tear = facts.indent == 0 && (content == "---" || content.substr(0, 4) == "--- ");
  facts.origin = facts.indent <= 1 && content.substr(0, 10) == "* Origin: ";
}

}  // namespace

void ClassifyLine(std::string_view raw, bool utf8, LineFacts& facts) {
  std::string text = std::move(facts.text);
  facts = LineFacts{};
  facts.text = std::move(text);
  ExpandTabs(raw, utf8, facts);
  std::string_view line = facts.text;
  facts.blank = ShownFrom(line, 0) == line.size();
  if (facts.blank) return;
  facts.columns = VisibleColumns(line, utf8);
  ReadPrefix(facts, utf8);
  std::size_t start = line.find_first_not_of(' ', facts.prefixEnd);
  facts.textStart = start == std::string_view::npos ? line.size() : start;
  // The indent counts the blanks before the first character shown, codes
  // between them taking no column.
  std::size_t firstShown = ShownFrom(line, facts.prefixEnd);
  facts.contentBlank = firstShown == line.size();
  if (facts.contentBlank) return;
  facts.indent = VisibleColumns(line.substr(facts.prefixEnd, firstShown - facts.prefixEnd), utf8);
  ReadContent(facts, utf8);
  ReadListMarker(facts, firstShown, utf8);
  ReadControlLines(facts);
}
