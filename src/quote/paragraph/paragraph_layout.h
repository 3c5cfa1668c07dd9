// The paragraph rules of the re-flow: message lines in, quote lines out.
// Blank lines stay, quoted lines keep their prefix and are never joined
// with lines of another, signatures, tear and origin lines and lines
// that are laid out by hand (indented, tabbed, tables, code) are kept as
// they stand, list items get a hanging indent, and prose is joined into
// paragraphs except where the writer broke a line on purpose.
//
// It streams: a line is laid out as soon as the few lines after it that
// decide its kind have been read, so memory holds those lines and the
// line being filled, whatever the message's length.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "quote/paragraph/line_kinds.h"
#include "quote/paragraph/paragraph_fill.h"
#include "quote/window/reflow_window.h"

struct MessageSurvey;

// The room the quote gives the text: the job's window and what the
// paragraph rules add to it.
struct LayoutWindow {
  ReflowWindow room;              // job.window: --width, or an initials style's width with its prefix
  std::string ownPrefix;          // initials styles: " JD> "; framed styles: none
  bool initials = false;          // requote quoted lines, never break a word or a kept line
  bool dropControlLines = false;  // --control-lines=drop: no tear or origin line
};
inline bool IsUtf8(const LayoutWindow& window) { return window.room.count == ColumnCount::kUtf8; }
inline std::size_t WidthOf(const LayoutWindow& window) {
  return window.room.width > 0 ? static_cast<std::size_t>(window.room.width) : 0;
}

enum class ParagraphKind { kNone, kProse, kListItem, kIndented };

// What the rules carry from one line to the next: the paragraph being
// filled and whether a signature is running. A part of a message that
// begins after a blank line can be laid out from a fresh state, except
// for inSignature.
struct ParagraphState {
  ParagraphKind kind = ParagraphKind::kNone;
  std::string prefixKey;            // of its lines
  std::size_t indent = 0;           // a list item's hanging indent, an indented paragraph's indent
  std::size_t lastLineColumns = 0;  // the last message line put into it
  FillWindow window;
  FilledLine line;
  bool inSignature = false;
  std::string signatureKey;
  bool afterOrigin = false;  // the message's own origin line has been laid out
  bool inHunk = false;       // a patch's hunk runs on, in lines of hunkKey
  std::string hunkKey;
};

// What the rules remember of the line laid out last, for a first-line
// indent and an indented paragraph's start.
struct PreviousLine {
  bool text = false;  // prose, or a line kept only for its indent
  bool inListItem = false;
  bool plainIndented = false;  // a line kept only for its indent
  bool endsSentence = false;
  bool firstWordHasLetterOrDigit = false;
  std::size_t indent = 0;
  std::string prefixKey;
};

// Enough lines ahead for a signature's eight and the blank lines between.
inline constexpr std::size_t kLayoutLookahead = 32;
inline constexpr std::size_t kMaxSignatureLines = 8;

enum class Verdict { kYes, kNo, kUnknown };

// "--" (ahead(0)) begins a signature when at most eight non-blank lines of
// its prefix follow it before a line of another. count lines can be read
// through ahead; complete: no more will come, or there is no room for
// more, so only blank lines after the last counts as a signature.
template <typename AheadFn>
Verdict SignatureVerdict(const AheadFn& ahead, std::size_t count, bool complete) {
  const LineFacts& h = ahead(0);
  std::size_t lines = 0;
  for (std::size_t i = 1; i < count; ++i) {
    const LineFacts& next = ahead(i);
    if (next.blank || next.contentBlank) continue;
    if (next.prefixKey != h.prefixKey) return Verdict::kYes;
    if (++lines > kMaxSignatureLines) return Verdict::kNo;
  }
  return complete ? Verdict::kYes : Verdict::kUnknown;
}

struct ParagraphLayout {
  LayoutWindow window;
  const MessageSurvey* survey = nullptr;
  std::size_t fitFloor = 0;  // the fit test's widest line at least
  std::size_t ownPrefixColumns = 0;
  LineSink sink{};
  ParagraphState state;
  PreviousLine previous;
  PreviousLine current;  // what the line being laid out leaves as previous
  std::array<LineFacts, kLayoutLookahead> ahead;
  std::size_t first = 0;  // the next line to lay out
  std::size_t count = 0;  // lines read and not yet laid out
  bool ended = false;
  std::size_t laidOut = 0;  // lines laid out so far
  // Lines after the first stopAfter wait, however much is read after
  // them: a chunk of the body lays out its own lines only, with the lines
  // after it read to decide them (body_chunks.h).
  std::size_t stopAfter = static_cast<std::size_t>(-1);
};

// survey: the message's (paragraph_survey.h), which must outlive the
// layout; null lays out as in a message of wide lines without repeats.
void StartLayout(ParagraphLayout& layout, const LayoutWindow& window, LineSink sink, const MessageSurvey* survey);
// Takes the next message line (as read, without its line end).
void LayoutLine(ParagraphLayout& layout, std::string_view line);
// After the last line: lays out what is still held.
void FinishLayout(ParagraphLayout& layout);
