#include "quote/paragraph/line_kinds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "charset/letters.h"
#include "charset/utf8.h"
#include "platform/cp437.h"
#include "quote/paragraph/paragraph_survey.h"
#include "quote/paragraph/plain_counts.h"
#include "quote/window/column_measure.h"

namespace {

constexpr std::size_t kTabStop = 8;
constexpr std::size_t kMaxPrefixIndent = 3;
constexpr std::size_t kMaxGroupLetters = 3;

// Code page 437 bytes (and ASCII in UTF-8) by what the rules ask of them.
enum ByteClass : unsigned char { kOther, kBlank, kWordChar };

// utf8: bytes from 128 up begin characters of more than one byte, which
// are looked at one by one.
std::array<ByteClass, 256> MakeByteClasses(bool utf8) {
  std::array<ByteClass, 256> classes{};
  for (int b = 0; b < 256; ++b) {
    bool wordChar = IsLetterOrDigit(cp437::kGlyphs[b]) && b >= 0x20 && (b < 0x80 || !utf8);
    classes[b] = wordChar ? kWordChar : kOther;
  }
  classes[' '] = kBlank;
  return classes;
}
const std::array<ByteClass, 256> kCp437Classes = MakeByteClasses(false);
const std::array<ByteClass, 256> kUtf8Classes = MakeByteClasses(true);

// The first byte at or after from that is neither a blank (nor a tab left
// as read) nor part of a color code; the text's size when there is none.
std::size_t ShownFrom(std::string_view text, std::size_t from) {
  while (from < text.size() && (text[from] == ' ' || text[from] == '\t' || ColorCodeAt(text, from))) {
    from += text[from] == '\x03' ? 2 : 1;
  }
  return from;
}

// Tabs stand as read from the first tab this far past the first one of
// more than one blank. Before it a tab of one blank costs nothing expanded,
// and the rules read no further: a quote prefix ends at that tab's second
// blank at the latest, and a control line's words ("* Origin: ") begin
// within two blanks after it.
constexpr std::size_t kExpandedPastWideTab = 16;

// raw with its tabs turned into the blanks up to the next stop (columns
// counted from the line's first, codes taking none) as far as the rules
// read, and trailing blanks and tabs dropped.
void ExpandTabs(std::string_view raw, bool utf8, LineFacts& facts) {
  std::string& text = facts.text;
  facts.heldTab = std::memchr(raw.data(), '\t', raw.size()) != nullptr;
  facts.rawFrom = static_cast<std::size_t>(-1);
  if (!facts.heldTab) {
    text.assign(raw);
  } else {
    text.clear();
    std::size_t column = 0;
    std::size_t expandBefore = raw.size();
    for (std::size_t at = 0; at < raw.size();) {
      if (raw[at] == '\t') {
        if (at >= expandBefore) {
          facts.rawFrom = text.size();
          facts.rawColumn = column;
          text.append(raw.substr(at));
          break;
        }
        std::size_t blanks = kTabStop - column % kTabStop;
        if (blanks > 1 && expandBefore == raw.size()) expandBefore = at + kExpandedPastWideTab;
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
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  facts.rawFrom = std::min(facts.rawFrom, text.size());
}

// The columns of text[from, to) where the part past rawFrom holds only
// blanks, tabs and color codes (an indent).
std::size_t BlankColumns(const LineFacts& facts, std::size_t from, std::size_t to, bool utf8) {
  std::string_view text = facts.text;
  std::size_t exact = std::min(to, facts.rawFrom);
  std::size_t columns = from < exact ? VisibleColumns(text.substr(from, exact - from), utf8) : 0;
  std::size_t column = facts.rawColumn;
  for (std::size_t at = exact; at < to; ++at) {
    if (text[at] == '\t') {
      column += kTabStop - column % kTabStop;
    } else if (text[at] == ' ') {
      ++column;
    } else {
      ++at;  // a color code
    }
  }
  return columns + (column - facts.rawColumn);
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

// Whether a ">" comes soon enough after at to end a first group.
bool MarkNear(std::string_view text, std::size_t at) {
  constexpr std::size_t kGroupBytes = kMaxGroupLetters * 4 + 1;  // three letters of four bytes, then ">"
  std::size_t end = std::min(text.size(), at + kGroupBytes);
  return at < end && std::memchr(text.data() + at, '>', end - at) != nullptr;
}

constexpr std::size_t kMaxGroupGap = 3;

// The run of groups at text[at]: groups with at most three blanks between
// them.
struct GroupRun {
  std::size_t markEnd = 0;     // after the first group's ">"
  std::size_t closedEnd = 0;   // after the last group that a blank or the line's end follows
  std::size_t end = 0;         // after the last group
  bool letters = false;        // some group holds a letter
  bool capitalsFirst = false;  // the first group's letters are capitals, one at least
};

// One to three capitals in the message's charset, then ">".
bool IsCapitalsGroup(std::string_view text, std::size_t at, std::size_t end, bool utf8) {
  if (at + 1 >= end) return false;
  for (; at + 1 < end;) {
    BodyChar ch = BodyCharAt(text, at, utf8);
    if (!IsCapital(ch.c)) return false;
    at += ch.length;
  }
  return true;
}

GroupRun ReadGroupRun(std::string_view text, std::size_t at, bool utf8) {
  GroupRun run;
  std::size_t group = GroupEnd(text, at, utf8);
  run.markEnd = group;
  run.capitalsFirst = group != 0 && IsCapitalsGroup(text, at, group, utf8);
  while (group != 0) {
    run.letters |= group - 1 > at;
    run.end = group;
    if (group == text.size() || text[group] == ' ') run.closedEnd = group;
    std::size_t next = group;
    while (next < text.size() && text[next] == ' ' && next - group < kMaxGroupGap) ++next;
    at = next;
    group = next < text.size() ? GroupEnd(text, next, utf8) : 0;
  }
  return run;
}

// The non-blank bytes of text[from, end), color codes left out.
void AppendMarks(std::string_view text, std::size_t from, std::size_t end, std::string& key) {
  for (std::size_t i = from; i < end; ++i) {
    if (ColorCodeAt(text, i)) {
      ++i;
    } else if (text[i] != ' ') {
      key += text[i];
    }
  }
}

// A run that no blank follows is a prefix when it holds no letter, begins
// with capitals ("BA>use") or begins other lines of the message too;
// otherwise the prefix ends after its last group that a blank follows:
// "> Q>3" is quoted by ">", "cat>file" not at all.
void ReadPrefix(LineFacts& facts, bool utf8, const MessageSurvey* survey) {
  std::string_view text = facts.text;
  std::size_t at = 0;
  std::size_t blanks = 0;
  while (at < text.size() && (text[at] == ' ' || ColorCodeAt(text, at))) {
    if (text[at] == ' ') ++blanks;
    at += text[at] == ' ' ? 1 : 2;
  }
  if (blanks > kMaxPrefixIndent || !MarkNear(text, at)) return;
  GroupRun run = ReadGroupRun(text, at, utf8);
  if (run.end == 0) return;
  AppendMarks(text, at, run.end, facts.groupRun);
  std::size_t end = run.closedEnd;
  bool open = run.end != run.closedEnd;
  if (open && (!run.letters || run.capitalsFirst || RepeatsGroupRun(survey, facts.groupRun))) {
    end = run.end;
    facts.prefixEnd = end;
  } else if (end != 0) {
    facts.prefixEnd = end < text.size() ? end + 1 : end;
  } else {
    return;
  }
  facts.markEnd = run.markEnd;
  AppendMarks(text, 0, end, facts.prefixKey);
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

std::array<bool, 256> WordBytesOf(const std::array<ByteClass, 256>& classes) {
  std::array<bool, 256> words{};
  for (int b = 0; b < 256; ++b) words[b] = classes[b] == kWordChar;
  return words;
}
const std::array<bool, 256> kCp437WordBytes = WordBytesOf(kCp437Classes);

// The facts of content without a color code, in code page 437 or ASCII,
// as most lines are.
void ReadPlainFacts(LineFacts& facts, std::string_view content) {
  PlainCounts counts = CountPlainContent(content, kCp437WordBytes);
  facts.firstWordColumns = counts.firstWord;
  facts.firstWordHasLetterOrDigit = counts.firstWordHasLetterOrDigit;
  facts.columnGap = counts.blankRun;
  facts.symbols = counts.symbols;
  facts.shownChars = content.size() - counts.blanks;
}

// Content with color codes, in code page 437 or ASCII, no longer than
// kCodedBytes: read as the same text without its codes, which take no
// column and do not break a run of blanks. Blanks before a code at the
// end show nothing after them, so they count as no run. Returns the
// columns, or nothing for content too long to copy.
constexpr std::size_t kCodedBytes = 512;

std::optional<std::size_t> ReadCodedContent(LineFacts& facts, std::string_view content) {
  if (content.size() > kCodedBytes) return std::nullopt;
  char shown[kCodedBytes];
  std::size_t size = 0;
  for (std::size_t at = 0; at < content.size();) {
    const void* hit = std::memchr(content.data() + at, 3, content.size() - at);
    std::size_t code =
        hit == nullptr ? content.size() : static_cast<std::size_t>(static_cast<const char*>(hit) - content.data());
    if (code != content.size() && !ColorCodeAt(content, code)) ++code;  // a lone byte 3 is a symbol
    std::memcpy(shown + size, content.data() + at, code - at);
    size += code - at;
    at = code;
    if (at < content.size() && ColorCodeAt(content, at)) {
      at += 2;
      facts.bytesAreColumns = false;
      facts.codeEndsAWord |= at == content.size() || content[at] == ' ';
    }
  }
  std::size_t columns = size;
  while (size > 0 && shown[size - 1] == ' ') --size;
  ReadPlainFacts(facts, std::string_view(shown, size));
  return columns;
}

// The first word's measure, the inner blank runs, the share of symbols
// and the columns, in one walk over the content: for the lines with a
// code that are long or hold UTF-8 beyond ASCII, so ASCII takes a table
// look-up a byte.
std::size_t ReadContent(LineFacts& facts, bool utf8) {
  std::string_view content = ContentText(facts);
  if (std::memchr(content.data(), 3, content.size()) == nullptr && (!utf8 || IsAscii(content))) {
    ReadPlainFacts(facts, content);
    return content.size();
  }
  if (!utf8 || IsAscii(content)) {
    if (std::optional<std::size_t> columns = ReadCodedContent(facts, content)) return *columns;
  }
  std::string_view text = facts.text;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t size = text.size();
  const std::array<ByteClass, 256>& classes = utf8 ? kUtf8Classes : kCp437Classes;
  std::size_t columns = 0;
  std::size_t shown = 0;
  std::size_t symbols = 0;
  std::size_t blankRun = 0;
  bool inFirstWord = true;
  bool longRun = false;
  for (std::size_t at = facts.textStart; at < size;) {
    // Letters and digits in code page 437 or ASCII, most of any message.
    std::size_t from = at;
    // The string's terminating NUL, no word character, ends the run.
    while (classes[bytes[at]] == kWordChar) ++at;
    if (at != from) {
      longRun |= blankRun >= kKeptBlankRun;
      blankRun = 0;
      columns += at - from;
      shown += at - from;
      if (inFirstWord) {
        facts.firstWordColumns += at - from;
        facts.firstWordHasLetterOrDigit = true;
      }
      if (at == size) break;
    }
    unsigned char byte = bytes[at];
    if (byte == ' ') {
      ++blankRun;
      ++columns;
      ++at;
      inFirstWord = false;
      continue;
    }
    if (ColorCodeAt(text, at)) {
      at += 2;  // a color code: no column, and no break in a run of blanks
      facts.bytesAreColumns = false;
      facts.codeEndsAWord |= at == size || bytes[at] == ' ';
      continue;
    }
    longRun |= blankRun >= kKeptBlankRun;
    blankRun = 0;
    std::size_t width = 1;
    bool wordChar = classes[byte] == kWordChar;
    if (byte >= 0x80 && utf8) {
      BodyChar ch = BodyCharAt(text, at, utf8);
      at += ch.length;
      columns += ch.columns;
      facts.bytesAreColumns = false;
      if (ch.columns == 0) continue;  // marks of no width on the character before
      width = ch.columns;
      wordChar = IsLetterOrDigit(ch.c);
    } else {
      ++at;
      ++columns;
    }
    ++shown;
    symbols += wordChar ? 0 : 1;
    if (inFirstWord) {
      facts.firstWordColumns += width;
      facts.firstWordHasLetterOrDigit |= wordChar;
    }
  }
  facts.columnGap = longRun;
  facts.symbols = symbols;
  facts.shownChars = shown;
  return columns;
}

void ReadControlLines(LineFacts& facts) {
  std::string_view content = ContentText(facts);
  facts.dashDash = facts.indent == 0 && content == "--";
  facts.tear = facts.indent == 0 && (content == "---" || content.substr(0, 4) == "--- ");
  facts.origin = facts.indent <= 1 && content.substr(0, 10) == "* Origin: ";
  if (facts.prefixEnd != 0) return;
  std::string_view text = facts.text;
  facts.control = text[0] == '\x01' || text[0] == '\x04' || text.substr(0, 9) == "SEEN-BY: ";
  facts.pathLine = text.substr(0, 6) == "PATH: ";
}

// Content with its color codes left out, in scratch when it holds any.
std::string_view WithoutCodes(std::string_view content, std::string& scratch) {
  if (content.find('\x03') == std::string_view::npos) return content;
  scratch.clear();
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (ColorCodeAt(content, i)) {
      ++i;
    } else {
      scratch += content[i];
    }
  }
  return scratch;
}

// The forms read from the words: code, prompts, attributions, patches.
void ReadForms(LineFacts& facts) {
  std::string_view content = ContentText(facts);
  std::string_view afterPrefix = std::string_view(facts.text).substr(facts.prefixEnd);
  bool symbolic = 2 * facts.symbols >= facts.shownChars;
  facts.keptAlone = facts.heldTab || facts.columnGap || symbolic ||
                    IsProgramCode(content, facts.symbols, facts.shownChars) || IsShellPrompt(afterPrefix);
  facts.diff = ReadDiffForm(afterPrefix);
  std::string scratch;
  std::string_view shown = WithoutCodes(content, scratch);
  while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
  facts.attribution = ReadAttribution(shown);
  facts.endsSentence = EndsSentence(shown);
}

}  // namespace

void ClassifyLine(std::string_view raw, bool utf8, LineFacts& facts, const MessageSurvey* survey,
                  std::size_t formsFrom) {
  // Assigned from a kept blank record, so the strings keep their storage
  // and the rest is copied, not cleared by a string instruction a line.
  static const LineFacts kFresh;
  facts = kFresh;
  ExpandTabs(raw, utf8, facts);
  std::string_view line = facts.text;
  facts.blank = ShownFrom(line, 0) == line.size();
  if (facts.blank) {
    facts.columns = BlankColumns(facts, 0, line.size(), utf8);
    return;
  }
  ReadPrefix(facts, utf8, survey);
  std::size_t start = line.find_first_not_of(HoldsRawTabs(facts) ? " \t" : " ", facts.prefixEnd);
  facts.textStart = start == std::string_view::npos ? line.size() : start;
  // The indent counts the blanks before the first character shown, codes
  // between them taking no column.
  std::size_t firstShown = ShownFrom(line, facts.prefixEnd);
  facts.contentBlank = firstShown == line.size();
  if (facts.contentBlank) {
    facts.columns = BlankColumns(facts, 0, line.size(), utf8);
    return;
  }
  if (firstShown != facts.prefixEnd) facts.indent = BlankColumns(facts, facts.prefixEnd, firstShown, utf8);
  if (HoldsRawTabs(facts)) {
    facts.keptAlone = true;
    ReadControlLines(facts);
    return;
  }
  std::size_t contentColumns = ReadContent(facts, utf8);
  facts.columns =
      facts.textStart == 0 ? contentColumns : VisibleColumns(line.substr(0, facts.textStart), utf8) + contentColumns;
  if (facts.columns >= formsFrom) return;
  ReadListMarker(facts, firstShown, utf8);
  ReadControlLines(facts);
  ReadForms(facts);
}

bool ReadsAsProse(const LineFacts& facts) {
  return !(facts.blank || facts.contentBlank || facts.keptAlone || facts.listItem || facts.dashDash || facts.tear ||
           facts.origin || facts.control || facts.diff != DiffForm::kNone || facts.attribution == Attribution::kLine ||
           facts.indent >= kKeptIndent);
}

std::size_t QuoteDepth(std::string_view prefixKey) {
  return static_cast<std::size_t>(std::count(prefixKey.begin(), prefixKey.end(), '>'));
}

TabExpansion ExpandTabsFrom(const LineFacts& facts, std::size_t from, bool utf8) {
  return TabExpansion{&facts, from, facts.rawColumn, utf8};
}

std::size_t ExpandMoreTabs(TabExpansion& expansion, std::string& block) {
  constexpr std::size_t kBlockBytes = 64 * 1024;
  std::string_view text = expansion.facts->text;
  std::size_t rawFrom = expansion.facts->rawFrom;
  std::size_t goal = block.size() + kBlockBytes;
  std::size_t columns = 0;
  std::size_t& at = expansion.at;
  // A character at a time, so a block never ends inside one; the column is
  // counted from rawFrom, which holds a tab (no character spans it).
  while (at < text.size() && block.size() < goal) {
    if (text[at] == '\t' && at >= rawFrom) {
      std::size_t blanks = kTabStop - expansion.column % kTabStop;
      block.append(blanks, ' ');
      columns += blanks;
      expansion.column += blanks;
      ++at;
      continue;
    }
    BodyChar ch = BodyCharAt(text, at, expansion.utf8);
    block.append(text.substr(at, ch.length));
    columns += ch.columns;
    if (at >= rawFrom) expansion.column += ch.columns;
    at += ch.length;
  }
  return columns;
}

std::size_t QuoteDepth(const LineFacts& facts) {
  return static_cast<std::size_t>(std::count(facts.prefixKey.begin(), facts.prefixKey.end(), '>'));
}

std::size_t PrefixFrontOfDepth(const LineFacts& facts, std::size_t levels) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < facts.prefixEnd && seen < levels; ++i) {
    if (ColorCodeAt(facts.text, i)) {
      ++i;
    } else if (facts.text[i] == '>' && ++seen == levels) {
      return i + 1;
    }
  }
  return 0;
}
