#include "quote/paragraph/paragraph_layout.h"

#include <algorithm>

#include "quote/paragraph/kept_lines.h"
#include "quote/paragraph/paragraph_survey.h"
#include "quote/window/column_measure.h"

namespace {

constexpr std::size_t kMinRoom = 20;
constexpr std::size_t kDecidingLines = 3;  // a line and the two after it
constexpr std::size_t kKeptLineBytes = 64 * 1024;
constexpr std::size_t kIndentedParagraphLines = 3;
constexpr std::size_t kMaxFirstLineIndent = 8;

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
  std::size_t prefixColumns =
      h.prefixEnd == 0 ? layout.ownPrefixColumns : VisibleColumns(window.prefix, IsUtf8(layout.window));
  window.prefixColumns = prefixColumns;
  window.columns = WidthOf(layout.window) > prefixColumns ? WidthOf(layout.window) - prefixColumns : 0;
  window.breakWideWords = !layout.window.initials;
  window.utf8 = IsUtf8(layout.window);
  return window;
}

// The columns WindowFor leaves, without building the prefix.
std::size_t RoomFor(const ParagraphLayout& layout, const LineFacts& h) {
  std::size_t prefixColumns =
      h.prefixEnd == 0 ? layout.ownPrefixColumns : h.prefixColumns + (layout.window.initials ? 1 : 0);
  return WidthOf(layout.window) > prefixColumns ? WidthOf(layout.window) - prefixColumns : 0;
}

std::size_t FillExpanded(void* context, std::string& block) {
  return ExpandMoreTabs(*static_cast<TabExpansion*>(context), block);
}

// h's text from byte from on, a line whose tabs stand as read past rawFrom:
// written as its tabs are expanded, never held expanded.
void WriteKeptTextOf(const FillWindow& window, const LayoutWindow& rules, const LineFacts& h, std::size_t from,
                     bool diff, const LineSink& sink) {
  if (!HoldsRawTabs(h)) {
    WriteKeptText(window, std::string_view(h.text).substr(from), diff, sink);
    return;
  }
  TabExpansion expansion = ExpandTabsFrom(h, from, IsUtf8(rules));
  WriteKeptText(window, TextSource{FillExpanded, &expansion}, diff, sink);
}

// prefix and h's text from byte from on as one line, as they stand.
void EmitWith(const ParagraphLayout& layout, std::string_view prefix, const LineFacts& h, std::size_t from) {
  TabExpansion expansion = ExpandTabsFrom(h, from, IsUtf8(layout.window));
  WriteLineAsItComes(prefix, VisibleColumns(prefix, IsUtf8(layout.window)), TextSource{FillExpanded, &expansion},
                     layout.sink);
}

// The color codes of text, in order.
std::string ColorCodesOf(std::string_view text) {
  std::string codes;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (ColorCodeAt(text, at)) codes.append(text.substr(at++, 2));
  }
  return codes;
}

void CloseParagraph(ParagraphLayout& layout) {
  ParagraphState& state = layout.state;
  if (state.kind == ParagraphKind::kNone) return;
  FinishFilledLine(state.line, state.window, layout.sink);
  state.kind = ParagraphKind::kNone;
}

void AddLine(ParagraphLayout& layout, const LineFacts& h) {
  ParagraphState& state = layout.state;
  // A prose paragraph's lines go on at the indent of its last line.
  if (state.kind == ParagraphKind::kProse && state.lastLineColumns != 0) state.line.continuationIndent = h.indent;
  AddWords(state.line, state.window, ContentText(h), {h.bytesAreColumns, h.codeEndsAWord}, layout.sink);
  state.lastLineColumns = h.columns;
}

void OpenParagraph(ParagraphLayout& layout, const LineFacts& h, ParagraphKind kind, std::size_t continuationIndent) {
  CloseParagraph(layout);
  ParagraphState& state = layout.state;
  state.kind = kind;
  state.prefixKey = h.prefixKey;
  state.indent = continuationIndent;
  state.window = WindowFor(layout, h);
  state.lastLineColumns = 0;
  StartFilledLine(state.line, state.window, h.indent, continuationIndent, h.listItem);
  AddLine(layout, h);
}

// The writer broke the line before h on purpose when h's first word would
// have fitted after it; a first word without a letter or digit ("$ make",
// "# note") always begins anew.
bool JoinsAfter(const ParagraphLayout& layout, std::size_t lastColumns, const LineFacts& h) {
  if (!h.firstWordHasLetterOrDigit) return false;
  std::size_t widest = std::max({lastColumns, h.columns, layout.fitFloor});
  return lastColumns + 1 + h.firstWordColumns > widest;
}

// Kept, blank or a line of its own whatever comes before it.
bool StandsAlone(const ParagraphLayout& layout, const LineFacts& h) {
  return h.blank || h.contentBlank || h.keptAlone || h.listItem || h.dashDash || h.tear || h.origin || h.control ||
         h.diff != DiffForm::kNone || h.attribution == Attribution::kLine || RoomFor(layout, h) < kMinRoom;
}

// next goes on as the second line of a paragraph that h begins.
bool ContinuesWith(const ParagraphLayout& layout, const LineFacts& h, const LineFacts& next) {
  return !StandsAlone(layout, next) && next.prefixKey == h.prefixKey && JoinsAfter(layout, h.columns, next);
}

// h begins the whole run of lines of its prefix and indent (kKeptIndent or
// more), three or more, each joined to the next by the fit test: an
// indented paragraph. Not when the run began before h.
Verdict IndentedParagraphStarts(const ParagraphLayout& layout, const LineFacts& h) {
  const PreviousLine& previous = layout.previous;
  if (StandsAlone(layout, h)) return Verdict::kNo;
  if (previous.plainIndented && previous.indent == h.indent && previous.prefixKey == h.prefixKey) return Verdict::kNo;
  std::size_t lines = 1;
  for (std::size_t i = 1; i < layout.count; ++i) {
    const LineFacts& next = Ahead(layout, i);
    if (next.blank || next.prefixKey != h.prefixKey || next.indent != h.indent) {
      return lines >= kIndentedParagraphLines ? Verdict::kYes : Verdict::kNo;
    }
    if (!ContinuesWith(layout, Ahead(layout, i - 1), next)) return Verdict::kNo;
    ++lines;
  }
  if (!layout.ended && layout.count < kLayoutLookahead) return Verdict::kUnknown;
  return lines >= kIndentedParagraphLines ? Verdict::kYes : Verdict::kNo;
}

// h opens a paragraph by its first-line indent: 1 to 8 columns deeper
// than the prose line after it, after the end of a sentence at that
// line's indent, or (indented as a kept line) at a paragraph's start
// when the fit test joins it to the next.
bool FirstLineIndentStarts(const ParagraphLayout& layout, const LineFacts& h) {
  if (layout.count < 2 || StandsAlone(layout, h)) return false;
  const LineFacts& next = Ahead(layout, 1);
  if (!ReadsAsProse(next) || StandsAlone(layout, next) || next.prefixKey != h.prefixKey) return false;
  if (h.indent <= next.indent || h.indent - next.indent > kMaxFirstLineIndent) return false;
  const PreviousLine& previous = layout.previous;
  bool atStart = !previous.text || previous.prefixKey != h.prefixKey;
  if (h.indent >= kKeptIndent && atStart && !previous.inListItem && JoinsAfter(layout, h.columns, next)) return true;
  return previous.text && previous.prefixKey == h.prefixKey && previous.indent == next.indent &&
         previous.endsSentence && previous.firstWordHasLetterOrDigit && !previous.inListItem;
}

Verdict SignatureFollows(const ParagraphLayout& layout) {
  auto ahead = [&layout](std::size_t i) -> const LineFacts& { return Ahead(layout, i); };
  return SignatureVerdict(ahead, layout.count, layout.ended || layout.count == kLayoutLookahead);
}

// A tear line counts before an origin line or among the message's last two.
bool TearEndsMessage(const ParagraphLayout& layout) {
  if (layout.count > 1 && Ahead(layout, 1).origin) return true;
  return layout.ended && layout.count <= 2;
}

// A line ending in ":" names whom the quote below is from when one of the
// next two lines is quoted deeper, the one between them empty.
bool DeeperQuoteFollows(const ParagraphLayout& layout, const LineFacts& h) {
  std::size_t depth = QuoteDepth(h.prefixKey);
  for (std::size_t i = 1; i < std::min(layout.count, kDecidingLines); ++i) {
    const LineFacts& next = Ahead(layout, i);
    if (!next.blank && QuoteDepth(next.prefixKey) > depth) return true;
    if (!(next.blank || next.contentBlank)) return false;
  }
  return false;
}

bool IsAttribution(const ParagraphLayout& layout, const LineFacts& h) {
  return h.attribution == Attribution::kLine ||
         (h.attribution == Attribution::kColonEnd && DeeperQuoteFollows(layout, h));
}

void WriteKept(ParagraphLayout& layout, const LineFacts& h, bool diff = false) {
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
    WriteKeptTextOf(window, layout.window, h, 0, diff, layout.sink);
    return;
  }
  WriteKeptTextOf(window, layout.window, h, h.prefixEnd, diff, layout.sink);
}

bool InParagraph(const ParagraphLayout& layout, ParagraphKind kind, const LineFacts& h) {
  const ParagraphState& state = layout.state;
  return state.kind == kind && state.prefixKey == h.prefixKey;
}

// A line of text: in the paragraph before it, or beginning one.
void LayOutText(ParagraphLayout& layout, const LineFacts& h) {
  ParagraphState& state = layout.state;
  PreviousLine& current = layout.current;
  if (h.listItem) {
    OpenParagraph(layout, h, ParagraphKind::kListItem, h.itemTextIndent);
    current.inListItem = true;
    return;
  }
  if (InParagraph(layout, ParagraphKind::kListItem, h) && h.indent == state.indent) {
    if (JoinsAfter(layout, state.lastLineColumns, h)) {
      AddLine(layout, h);
    } else {
      OpenParagraph(layout, h, ParagraphKind::kListItem, state.indent);
    }
    current.inListItem = true;
    return;
  }
  current.text = true;
  if (FirstLineIndentStarts(layout, h)) {
    OpenParagraph(layout, h, ParagraphKind::kProse, Ahead(layout, 1).indent);
    return;
  }
  if (h.indent >= kKeptIndent) {
    if (InParagraph(layout, ParagraphKind::kIndented, h) && h.indent == state.indent &&
        JoinsAfter(layout, state.lastLineColumns, h)) {
      AddLine(layout, h);
    } else if (IndentedParagraphStarts(layout, h) == Verdict::kYes) {
      OpenParagraph(layout, h, ParagraphKind::kIndented, h.indent);
    } else {
      WriteKept(layout, h);
      current.plainIndented = true;
    }
    return;
  }
  if (InParagraph(layout, ParagraphKind::kProse, h) && JoinsAfter(layout, state.lastLineColumns, h)) {
    AddLine(layout, h);
    return;
  }
  // Continuation lines take the indent of the paragraph's next line.
  std::size_t continuationIndent = h.indent;
  if (layout.count > 1) {
    const LineFacts& next = Ahead(layout, 1);
    if (next.indent < kKeptIndent && ContinuesWith(layout, h, next)) continuationIndent = next.indent;
  }
  OpenParagraph(layout, h, ParagraphKind::kProse, continuationIndent);
}

// Control lines: a FidoNet kludge, a byte-4 line, SEEN-BY, and PATH after
// the message's own origin line.
bool IsControlLine(const ParagraphLayout& layout, const LineFacts& h) {
  return h.control || (h.pathLine && layout.state.afterOrigin);
}

// A patch's lines: hunk headers, the lines of a hunk, and the file lines
// before them. Returns true for such a line.
bool TakesDiffLine(ParagraphLayout& layout, const LineFacts& h) {
  ParagraphState& state = layout.state;
  if (h.diff == DiffForm::kHunkHeader) {
    state.inHunk = true;
    state.hunkKey = h.prefixKey;
    return true;
  }
  if (h.diff == DiffForm::kFileLine) {
    state.inHunk = false;
    return true;
  }
  if (!state.inHunk) return false;
  if (h.prefixKey == state.hunkKey && GoesOnInHunk(std::string_view(h.text).substr(h.prefixEnd))) return true;
  state.inHunk = false;
  return false;
}

void LayOutLineOfText(ParagraphLayout& layout, const LineFacts& h) {
  ParagraphState& state = layout.state;
  if (h.origin || (h.tear && TearEndsMessage(layout))) {
    CloseParagraph(layout);
    bool own = h.prefixEnd == 0;
    if (own && h.origin) state.afterOrigin = true;
    if (!(layout.window.dropControlLines && own)) WriteKept(layout, h);
    return;
  }
  if (TakesDiffLine(layout, h)) {
    WriteKept(layout, h, true);
    return;
  }
  if (IsAttribution(layout, h)) {
    // A paragraph of its own.
    OpenParagraph(layout, h, ParagraphKind::kProse, h.indent);
    CloseParagraph(layout);
    return;
  }
  if (h.keptAlone || RoomFor(layout, h) < kMinRoom) {
    WriteKept(layout, h);
    return;
  }
  LayOutText(layout, h);
}

void LayOutFirst(ParagraphLayout& layout) {
  const LineFacts& h = Ahead(layout, 0);
  ParagraphState& state = layout.state;
  if (h.blank) {
    CloseParagraph(layout);
    // With its color codes; its blanks only where the frame has room for them.
    if (!layout.window.initials && h.columns > WidthOf(layout.window)) {
      Emit(layout, ColorCodesOf(h.text));
    } else if (HoldsRawTabs(h)) {
      EmitWith(layout, "", h, 0);
    } else {
      Emit(layout, h.text);
    }
    return;
  }
  if (IsControlLine(layout, h)) {
    if (!layout.window.dropControlLines) WriteKept(layout, h);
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
  LayOutLineOfText(layout, h);
}

void RememberPrevious(ParagraphLayout& layout, const LineFacts& h) {
  PreviousLine& previous = layout.previous;
  previous.text = layout.current.text;
  previous.inListItem = layout.current.inListItem;
  previous.plainIndented = layout.current.plainIndented;
  previous.indent = h.indent;
  previous.prefixKey = h.prefixKey;
  previous.endsSentence = h.endsSentence;
  previous.firstWordHasLetterOrDigit = h.firstWordHasLetterOrDigit;
}

bool CanLayOutFirst(const ParagraphLayout& layout) {
  if (layout.count == 0 || layout.laidOut == layout.stopAfter) return false;
  if (layout.ended || layout.count == kLayoutLookahead) return true;
  if (layout.count < kDecidingLines) return false;
  const LineFacts& h = Ahead(layout, 0);
  bool askingForSignature = h.dashDash && !(layout.state.inSignature && h.prefixKey == layout.state.signatureKey);
  if (askingForSignature && SignatureFollows(layout) == Verdict::kUnknown) return false;
  return h.indent < kKeptIndent || IndentedParagraphStarts(layout, h) != Verdict::kUnknown;
}

void LayOutWhatIsDecided(ParagraphLayout& layout) {
  while (CanLayOutFirst(layout)) {
    PreviousLine& current = layout.current;
    current.text = current.inListItem = current.plainIndented = false;
    LayOutFirst(layout);
    RememberPrevious(layout, Ahead(layout, 0));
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

void StartLayout(ParagraphLayout& layout, const LayoutWindow& window, LineSink sink, const MessageSurvey* survey) {
  layout.window = window;
  layout.survey = survey;
  layout.fitFloor = FitFloor(survey);
  layout.sink = sink;
  layout.ownPrefixColumns = VisibleColumns(window.ownPrefix, IsUtf8(window));
  layout.state = ParagraphState{};
  layout.previous = PreviousLine{};
  layout.first = 0;
  layout.count = 0;
  layout.ended = false;
  layout.laidOut = 0;
  layout.stopAfter = static_cast<std::size_t>(-1);
}

void LayoutLine(ParagraphLayout& layout, std::string_view line) {
  LineFacts& slot = layout.ahead[(layout.first + layout.count) % kLayoutLookahead];
  ClassifyLine(line, IsUtf8(layout.window), slot, layout.survey);
  ++layout.count;
  LayOutWhatIsDecided(layout);
}

void FinishLayout(ParagraphLayout& layout) {
  layout.ended = true;
  LayOutWhatIsDecided(layout);
  CloseParagraph(layout);
}
