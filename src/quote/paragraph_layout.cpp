#include "quote/paragraph_layout.h"

#include <algorithm>

#include "quote/column_measure.h"

namespace {

constexpr std::size_t kKeptIndent = 4;
constexpr std::size_t kMinRoom = 20;
constexpr std::size_t kBreakTestColumns = 60;
constexpr std::size_t kMaxSignatureLines = 8;
constexpr std::size_t kDecidingLines = 3;  // a line and the two after it
constexpr std::size_t kKeptLineBytes = 64 * 1024;

const LineFacts& Ahead(const ParagraphLayout& layout, std::size_t i) {
  return layout.ahead[(layout.first + i) % kLayoutLookahead];
}

void Emit(const ParagraphLayout& layout, std::string_view line) {
  layout.sink.write(layout.sink.context, line, VisibleColumns(line, IsUtf8(layout.window)));
}

// What goes before each line of h's kind: in a framed style the line's own
// quote prefix; in an initials style the same with one more ">" after its
// first group, or the style's prefix for a line not quoted yet.
std::string OutPrefix(const ParagraphLayout& layout, const LineFacts& h) {
  std::string_view text = h.text;
  if (h.prefixEnd == 0) return layout.window.ownPrefix;
  if (!layout.window.initials) return std::string(text.substr(0, h.prefixEnd));
  std::string prefix(text.substr(0, h.markEnd));
  prefix += '>';
  prefix.append(text.substr(h.markEnd, h.prefixEnd - h.markEnd));
  return prefix;
}

FillWindow WindowFor(const ParagraphLayout& layout, const LineFacts& h) {
  FillWindow window;
  window.prefix = OutPrefix(layout, h);
  std::size_t prefixColumns = h.prefixEnd == 0 ? layout.ownPrefixColumns : VisibleColumns(window.prefix, IsUtf8(layout.window));
  window.prefixColumns = prefixColumns;
  window.columns = WidthOf(layout.window) > prefixColumns ? WidthOf(layout.window) - prefixColumns : 0;
  window.breakWideWords = !layout.window.initials;
  window.utf8 = IsUtf8(layout.window);
  return window;
}

// The columns WindowFor leaves, without building the prefix.
std::size_t RoomFor(const ParagraphLayout& layout, const LineFacts& h) {
  std::size_t prefixColumns = h.prefixEnd == 0 ? layout.ownPrefixColumns
                              : h.prefixColumns + (layout.window.initials ? 1 : 0);
  return WidthOf(layout.window) > prefixColumns ? WidthOf(layout.window) - prefixColumns : 0;
}

std::size_t FillExpanded(void* context, std::string& block) {
  return ExpandMoreTabs(*static_cast<TabExpansion*>(context), block);
}

// h's text from byte from on, a line whose tabs stand as read past rawFrom:
// written as its tabs are expanded, never held expanded.
void WriteKeptTextOf(const FillWindow& window, const LayoutWindow& rules, const LineFacts& h, std::size_t from,
                     const LineSink& sink) {
  if (!HoldsRawTabs(h)) {
    WriteKeptText(window, std::string_view(h.text).substr(from), sink);
    return;
  }
  TabExpansion expansion = ExpandTabsFrom(h, from, IsUtf8(rules));
  WriteKeptText(window, TextSource{FillExpanded, &expansion}, sink);
}

// prefix and h's text from byte from on as one line, as they stand.
void EmitWith(const ParagraphLayout& layout, std::string_view prefix, const LineFacts& h, std::size_t from) {
  TabExpansion expansion = ExpandTabsFrom(h, from, IsUtf8(layout.window));
  WriteLineAsItComes(prefix, VisibleColumns(prefix, IsUtf8(layout.window)), TextSource{FillExpanded, &expansion},
                     layout.sink);
}

void CloseParagraph(ParagraphLayout& layout) {
  ParagraphState& state = layout.state;
  if (state.kind == ParagraphKind::kNone) return;
  FinishFilledLine(state.line, state.window, layout.sink);
  state.kind = ParagraphKind::kNone;
}

void AddLine(ParagraphLayout& layout, const LineFacts& h) {
  AddWords(layout.state.line, layout.state.window, ContentText(h), {h.bytesAreColumns, h.codeEndsAWord},
           layout.sink);
  layout.state.lastLineColumns = h.columns;
}

void OpenParagraph(ParagraphLayout& layout, const LineFacts& h, ParagraphKind kind, std::size_t continuationIndent) {
  CloseParagraph(layout);
  ParagraphState& state = layout.state;
  state.kind = kind;
  state.prefixKey = h.prefixKey;
  state.indent = continuationIndent;
  state.window = WindowFor(layout, h);
  StartFilledLine(state.line, state.window, h.indent, continuationIndent);
  AddLine(layout, h);
}

// The writer broke the line before h on purpose when h's first word would
// have fitted after it; a first word without a letter or digit ("$ make",
// "# note") always begins anew.
bool JoinsAfter(std::size_t lastColumns, const LineFacts& h) {
  if (!h.firstWordHasLetterOrDigit) return false;
  std::size_t widest = std::max({lastColumns, h.columns, kBreakTestColumns});
  return lastColumns + 1 + h.firstWordColumns > widest;
}

// Kept, blank or a line of its own whatever comes before it.
bool StandsAlone(const ParagraphLayout& layout, const LineFacts& h) {
  return h.blank || h.contentBlank || h.keptAlone || h.listItem || h.dashDash || h.tear || h.origin ||
         RoomFor(layout, h) < kMinRoom;
}

// next goes on as the second line of a paragraph that h begins.
bool ContinuesWith(const ParagraphLayout& layout, const LineFacts& h, const LineFacts& next) {
  return !StandsAlone(layout, next) && next.prefixKey == h.prefixKey && JoinsAfter(h.columns, next);
}

// h and the two lines after it, of one prefix and one indent, each joined
// to the next by the prose rule: an indented paragraph.
bool StartsIndentedParagraph(const ParagraphLayout& layout, const LineFacts& h) {
  if (layout.count < kDecidingLines) return false;
  const LineFacts& second = Ahead(layout, 1);
  const LineFacts& third = Ahead(layout, 2);
  return second.indent == h.indent && third.indent == h.indent && ContinuesWith(layout, h, second) &&
         ContinuesWith(layout, second, third);
}

enum class Verdict { kYes, kNo, kUnknown };

// "--" begins a signature when at most eight non-blank lines of its prefix
// follow it before a line of another.
Verdict SignatureFollows(const ParagraphLayout& layout) {
  const LineFacts& h = Ahead(layout, 0);
  std::size_t lines = 0;
  for (std::size_t i = 1; i < layout.count; ++i) {
    const LineFacts& next = Ahead(layout, i);
    if (next.blank || next.contentBlank) continue;
    if (next.prefixKey != h.prefixKey) return Verdict::kYes;
    if (++lines > kMaxSignatureLines) return Verdict::kNo;
  }
  // Only blank lines left to look at, and no room for more: a signature.
  return layout.ended || layout.count == kLayoutLookahead ? Verdict::kYes : Verdict::kUnknown;
}

// A tear line counts before an origin line or among the message's last two.
bool TearEndsMessage(const ParagraphLayout& layout) {
  if (layout.count > 1 && Ahead(layout, 1).origin) return true;
  return layout.ended && layout.count <= 2;
}

void WriteKept(ParagraphLayout& layout, const LineFacts& h) {
  CloseParagraph(layout);
  FillWindow window = WindowFor(layout, h);
  std::string_view text = h.text;
  // In a frame, a prefix wider than the window leaves no room even for
  // itself: the whole line is then text of its own, as below.
  bool prefixFits = layout.window.initials || window.prefixColumns <= WidthOf(layout.window);
  if (h.contentBlank && prefixFits) {
    // A quoted blank line: the prefix alone, with any color codes after it.
    std::string line = window.prefix;
    if (h.prefixEnd == text.size()) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
    } else if (HoldsRawTabs(h)) {
      EmitWith(layout, line, h, h.prefixEnd);
      return;
    } else {
      line.append(text.substr(h.prefixEnd));
    }
    Emit(layout, line);
    return;
  }
  if (window.columns < kMinRoom && !layout.window.initials) {
    // No room after the prefix: in a frame the whole line is text of its own.
    window.prefix.clear();
    window.prefixColumns = 0;
    window.columns = WidthOf(layout.window);
    WriteKeptTextOf(window, layout.window, h, 0, layout.sink);
    return;
  }
  WriteKeptTextOf(window, layout.window, h, h.prefixEnd, layout.sink);
}

bool InParagraph(const ParagraphLayout& layout, ParagraphKind kind, const LineFacts& h) {
  const ParagraphState& state = layout.state;
  return state.kind == kind && state.prefixKey == h.prefixKey;
}

// A line of text: in the paragraph before it, or beginning one.
void LayOutText(ParagraphLayout& layout, const LineFacts& h) {
  ParagraphState& state = layout.state;
  if (h.listItem) {
    OpenParagraph(layout, h, ParagraphKind::kListItem, h.itemTextIndent);
    return;
  }
  if (InParagraph(layout, ParagraphKind::kListItem, h) && h.indent == state.indent) {
    if (JoinsAfter(state.lastLineColumns, h)) {
      AddLine(layout, h);
    } else {
      OpenParagraph(layout, h, ParagraphKind::kListItem, state.indent);
    }
    return;
  }
  if (h.indent >= kKeptIndent) {
    if (InParagraph(layout, ParagraphKind::kIndented, h) && h.indent == state.indent &&
        JoinsAfter(state.lastLineColumns, h)) {
      AddLine(layout, h);
    } else if (StartsIndentedParagraph(layout, h)) {
      OpenParagraph(layout, h, ParagraphKind::kIndented, h.indent);
    } else {
      WriteKept(layout, h);
    }
    return;
  }
  if (InParagraph(layout, ParagraphKind::kProse, h) && JoinsAfter(state.lastLineColumns, h)) {
    AddLine(layout, h);
    return;
  }
  // Continuation lines take the indent of the paragraph's second line.
  std::size_t continuationIndent = h.indent;
  if (layout.count > 1) {
    const LineFacts& next = Ahead(layout, 1);
    if (next.indent < kKeptIndent && ContinuesWith(layout, h, next)) continuationIndent = next.indent;
  }
  OpenParagraph(layout, h, ParagraphKind::kProse, continuationIndent);
}

void LayOutFirst(ParagraphLayout& layout) {
  const LineFacts& h = Ahead(layout, 0);
  ParagraphState& state = layout.state;
  if (h.blank) {
    CloseParagraph(layout);
    // With its color codes.
    if (HoldsRawTabs(h)) {
      EmitWith(layout, "", h, 0);
    } else {
      Emit(layout, h.text);
    }
    return;
  }
  if (state.inSignature && h.prefixKey != state.signatureKey) state.inSignature = false;
  if (state.inSignature || h.contentBlank) {
    WriteKept(layout, h);
    return;
  }
  if (h.dashDash && SignatureFollows(layout) == Verdict::kYes) {
    state.inSignature = true;
    state.signatureKey = h.prefixKey;
    WriteKept(layout, h);
    return;
  }
  if (h.origin || (h.tear && TearEndsMessage(layout))) {
    CloseParagraph(layout);
    if (!(layout.window.dropControlLines && h.prefixEnd == 0)) WriteKept(layout, h);
    return;
  }
  if (h.keptAlone || RoomFor(layout, h) < kMinRoom) {
    WriteKept(layout, h);
    return;
  }
  LayOutText(layout, h);
}

bool CanLayOutFirst(const ParagraphLayout& layout) {
  if (layout.count == 0 || layout.laidOut == layout.stopAfter) return false;
  if (layout.ended || layout.count == kLayoutLookahead) return true;
  if (layout.count < kDecidingLines) return false;
  const LineFacts& h = Ahead(layout, 0);
  bool askingForSignature = h.dashDash && !(layout.state.inSignature && h.prefixKey == layout.state.signatureKey);
  return !askingForSignature || SignatureFollows(layout) != Verdict::kUnknown;
}

void LayOutWhatIsDecided(ParagraphLayout& layout) {
  while (CanLayOutFirst(layout)) {
    LayOutFirst(layout);
    // A very long line's storage goes with it, so the lines ahead never
    // hold more than the longest line once.
    std::string& text = layout.ahead[layout.first].text;
    if (text.capacity() > kKeptLineBytes) std::string().swap(text);
    layout.first = (layout.first + 1) % kLayoutLookahead;
    --layout.count;
    ++layout.laidOut;
  }
}

}  // namespace

void StartLayout(ParagraphLayout& layout, const LayoutWindow& window, LineSink sink) {
  layout.window = window;
  layout.sink = sink;
  layout.ownPrefixColumns = VisibleColumns(window.ownPrefix, IsUtf8(window));
  layout.state = ParagraphState{};
  layout.first = 0;
  layout.count = 0;
  layout.ended = false;
  layout.laidOut = 0;
  layout.stopAfter = static_cast<std::size_t>(-1);
}

void LayoutLine(ParagraphLayout& layout, std::string_view line) {
  LineFacts& slot = layout.ahead[(layout.first + layout.count) % kLayoutLookahead];
  ClassifyLine(line, IsUtf8(layout.window), slot);
  ++layout.count;
  LayOutWhatIsDecided(layout);
}

void FinishLayout(ParagraphLayout& layout) {
  layout.ended = true;
  LayOutWhatIsDecided(layout);
  CloseParagraph(layout);
}
