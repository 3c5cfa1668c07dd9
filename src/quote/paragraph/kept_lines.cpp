#include "quote/paragraph/kept_lines.h"

#include <algorithm>
#include <string>
#include <vector>

#include "charset/line_breaks.h"

#include "quote/paragraph/line_forms.h"
#include "quote/paragraph/one_word_lines.h"
#include "quote/paragraph/plain_counts.h"
#include "quote/window/column_measure.h"

namespace {

void Emit(const LineSink& sink, std::string_view line, std::size_t columns) { sink.write(sink.context, line, columns); }

// FrontWithinColumns, for a rest that may be nothing yet (no bytes at all).
std::size_t FrontIn(std::string_view text, std::size_t columns, bool utf8) {
  return text.empty() ? 0 : FrontWithinColumns(text, columns, utf8);
}

// What is left of a kept line: the bytes held, and for text that comes a
// block at a time, where more come from.
struct KeptRest {
  std::string_view rest;
  std::string block;  // holds rest, when it comes from a source
  TextSource source{};
  std::size_t filledColumns = 0;  // of all the source gave
  bool ended = true;              // rest is all there is
};

constexpr std::size_t kLongRestBytes = 64 * 1024;

KeptRest KeptRestFrom(TextSource source) {
  KeptRest kept;
  kept.source = source;
  kept.ended = false;
  return kept;
}

// Holds the next block of the rest after what is held.
void HoldMore(KeptRest& kept) {
  if (kept.ended) return;
  std::size_t used =
      kept.rest.empty() ? kept.block.size() : static_cast<std::size_t>(kept.rest.data() - kept.block.data());
  kept.block.erase(0, used);
  std::size_t held = kept.block.size();
  kept.filledColumns += kept.source.fill(kept.source.context, kept.block);
  kept.ended = kept.block.size() == held;
  kept.rest = kept.block;
}

// prefix and the rest of a source as one line, written as it comes: the
// columns are those the source gave, nothing of it having been written.
void WriteRestAsItComes(std::string_view prefix, std::size_t prefixColumns, KeptRest& kept, const LineSink& sink) {
  std::string joined;
  auto writeFront = [&sink, &joined](std::string_view front) {
    if (sink.writeFront != nullptr) {
      sink.writeFront(sink.context, front);
    } else {
      joined.append(front);
    }
  };
  writeFront(prefix);
  for (HoldMore(kept); !kept.ended; HoldMore(kept)) {
    writeFront(kept.rest);
    kept.rest.remove_prefix(kept.rest.size());
  }
  joined.append(kept.rest);
  Emit(sink, sink.writeFront != nullptr ? kept.rest : std::string_view(joined), prefixColumns + kept.filledColumns);
}

// Bytes held past a front for what follows it to be read: a word that
// looks like a quote prefix shows within its first four characters.
constexpr std::size_t kLookPast = 16;

// Holds columns columns of the rest and kLookPast bytes after them, or
// all of it.
void HoldColumns(KeptRest& kept, std::size_t columns, bool utf8) {
  while (!kept.ended && FrontIn(kept.rest, columns, utf8) + kLookPast >= kept.rest.size()) HoldMore(kept);
}

// Holds the rest up to a blank after its first word, or all of it.
void HoldFirstWord(KeptRest& kept) {
  // What was searched stays searched: holding more keeps the rest where it begins.
  std::size_t searched = 0;
  for (;;) {
    std::size_t start = kept.rest.find_first_not_of(' ');
    bool found =
        start != std::string_view::npos && kept.rest.find(' ', std::max(start, searched)) != std::string_view::npos;
    if (kept.ended || found) return;
    searched = kept.rest.size();
    HoldMore(kept);
  }
}

// Drops the blanks the rest begins with; returns how many.
std::size_t TakeBlanks(KeptRest& kept) {
  std::size_t blanks = 0;
  for (;;) {
    std::size_t shown = kept.rest.find_first_not_of(' ');
    if (shown != std::string_view::npos) {
      kept.rest.remove_prefix(shown);
      return blanks + shown;
    }
    blanks += kept.rest.size();
    kept.rest.remove_prefix(kept.rest.size());
    if (kept.ended) return blanks;
    HoldMore(kept);
  }
}

bool HoldsColumnGap(std::string_view text) {
  return text.find(std::string_view("   ", kKeptBlankRun)) != std::string_view::npos;
}

// Where the pieces after the first begin: under the text after the line's
// last column gap before the window's last column, when that is within
// the window's first half; else at the line's indent, at most that half.
// body: the line after its indent.
std::size_t PiecesIndent(std::string_view body, std::size_t indent, const FillWindow& window) {
  std::size_t half = window.columns / 2;
  std::size_t column = indent;
  std::size_t blanks = 0;
  std::size_t underGap = 0;
  bool gapFound = false;
  for (std::size_t at = 0; at < body.size() && column < window.columns;) {
    BodyChar ch = BodyCharAt(body, at, window.utf8);
    if (body[at] == ' ') {
      ++blanks;
    } else if (!ch.colorCode) {
      if (blanks >= kKeptBlankRun) {
        underGap = column;
        gapFound = true;
      }
      blanks = 0;
    }
    column += ch.columns;
    at += ch.length;
  }
  if (gapFound && underGap <= half) return underGap;
  return std::min(indent, half);
}

// The end of the piece rest begins with, when it is broken within avail
// columns at a blank that leaves text before it and no word that looks
// like a quote prefix after it; 0 when there is no such blank.
std::size_t BreakAtBlank(std::string_view rest, std::size_t avail, const FillWindow& window) {
  std::size_t front = FrontIn(rest, avail, window.utf8);
  if (front == 0) return 0;
  std::size_t search = std::min(front - 1, rest.size() - 1);
  while (search > 0) {
    std::size_t blank = rest.rfind(' ', search);
    if (blank == std::string_view::npos || blank == 0) return 0;
    std::size_t end = blank;
    while (end > 0 && rest[end - 1] == ' ') --end;
    if (end == 0) return 0;
    std::size_t after = rest.find_first_not_of(' ', blank);
    if (after == std::string_view::npos || !LooksLikePrefix(rest.substr(after), window.utf8)) return end;
    search = end - 1;
  }
  return 0;
}

// The last place within avail columns where UTF-8 text may break with no
// blank (between ideographs), not inside a color code; 0 when there is none.
std::size_t BreakInsideWord(std::string_view rest, std::size_t avail) {
  std::size_t front = FrontIn(rest, avail, true);
  // Up to the character after the front, which decides whether it may break there.
  std::string_view held = rest.substr(0, FrontIn(rest, avail + 2, true));
  thread_local std::vector<std::size_t> breaks;
  FindBreaksInWord(held, breaks);
  for (auto at = breaks.rbegin(); at != breaks.rend(); ++at) {
    if (*at <= front && !LooksLikePrefix(rest.substr(*at), true)) return *at;
  }
  return 0;
}

// The first place where UTF-8 word may break inside it, or its size.
std::size_t FirstBreakInside(std::string_view word) {
  thread_local std::vector<std::size_t> breaks;
  FindBreaksInWord(word, breaks);
  return breaks.empty() ? word.size() : breaks.front();
}

// The indent of a piece that begins with the rest: indent, less as much
// as its first word needs to fit the window; none for a word wider than
// the window, which goes on a line of its own.
std::size_t FittedIndent(KeptRest& kept, std::size_t indent, const FillWindow& window, bool diff) {
  if (diff) return std::min(indent, window.columns - 1);
  HoldColumns(kept, window.columns + 1, window.utf8);
  std::string_view word = kept.rest.substr(0, kept.rest.find(' '));
  // In UTF-8 a word may end where a line may break inside it.
  if (window.utf8) word = word.substr(0, FirstBreakInside(word.substr(0, FrontIn(word, window.columns + 2, true))));
  bool whole = word.size() < kept.rest.size() || kept.ended;
  if (!whole || !ReachesEnd(word, FrontIn(word, window.columns, window.utf8))) return 0;
  std::size_t columns = VisibleColumns(word, window.utf8);
  return indent + columns <= window.columns ? indent : window.columns - columns;
}

// The bytes of the next piece, which begins at the rest: to the last blank
// that may break it, else cut at the window (framed) or its first word
// whole (initials); all of the rest when it fits.
std::size_t NextPiece(KeptRest& kept, std::size_t avail, const FillWindow& window) {
  HoldColumns(kept, avail, window.utf8);
  std::string_view rest = kept.rest;
  if (kept.ended && ReachesEnd(rest, FrontIn(rest, avail, window.utf8))) return rest.size();
  if (std::size_t end = BreakAtBlank(rest, avail, window); end != 0) return end;
  if (window.utf8) {
    if (std::size_t end = BreakInsideWord(rest, avail); end != 0) return end;
  }
  if (window.breakWideWords) return CutWithin(rest, avail, window.utf8);
  HoldFirstWord(kept);
  std::size_t start = std::min(kept.rest.find_first_not_of(' '), kept.rest.size());
  return std::min(kept.rest.find(' ', start), kept.rest.size());
}

// A kept line too wide for the window, in pieces, each on a line of its
// own, no piece of one word where the one before can give it one.
void WritePieces(const FillWindow& window, KeptRest& kept, std::size_t indent, bool diff, const LineSink& sink) {
  HoldColumns(kept, window.columns, window.utf8);
  std::size_t continuation = PiecesIndent(kept.rest, indent, window);
  std::size_t pieceIndent = FittedIndent(kept, indent, window, diff);
  HeldLine held;
  std::string line;
  std::string gap;
  bool cut = false;
  for (;;) {
    std::size_t end = NextPiece(kept, window.columns - pieceIndent, window);
    std::string_view piece = kept.rest.substr(0, end);
    line.assign(window.prefix).append(pieceIndent, ' ').append(piece);
    PassLine(held, window, line, window.prefixColumns + pieceIndent + VisibleColumns(piece, window.utf8), 1, sink,
             {gap, cut});
    kept.rest.remove_prefix(end);
    std::size_t blanks = TakeBlanks(kept);
    if (kept.rest.empty() && kept.ended) break;
    // A gap wider than the window moves no word across it.
    cut = blanks == 0 || blanks > window.columns;
    gap.assign(cut ? 0 : blanks, ' ');
    pieceIndent = FittedIndent(kept, continuation, window, diff);
  }
  FlushHeldLine(held, sink);
}

// prefix and the rest as one line.
void WriteWhole(const FillWindow& window, KeptRest& kept, const LineSink& sink) {
  if (!kept.ended) {
    WriteRestAsItComes(window.prefix, window.prefixColumns, kept, sink);
    return;
  }
  std::size_t columns = window.prefixColumns + VisibleColumns(kept.rest, window.utf8);
  if (sink.writeFront != nullptr && kept.rest.size() > kLongRestBytes) {
    // Not copied behind the prefix: a kept line may be megabytes long.
    sink.writeFront(sink.context, window.prefix);
    Emit(sink, kept.rest, columns);
    return;
  }
  Emit(sink, std::string(window.prefix).append(kept.rest), columns);
}

void WriteKeptRest(const FillWindow& window, KeptRest& kept, bool diff, const LineSink& sink) {
  // Whole within the window in a frame, within 79 columns in an initials style.
  std::size_t whole = window.breakWideWords                         ? window.columns
                      : kInitialsKeptColumns > window.prefixColumns ? kInitialsKeptColumns - window.prefixColumns
                                                                    : 0;
  HoldColumns(kept, whole, window.utf8);
  if (window.columns == 0 || (kept.ended && ReachesEnd(kept.rest, FrontIn(kept.rest, whole, window.utf8)))) {
    WriteWhole(window, kept, sink);
    return;
  }
  std::size_t indent = diff ? 0 : TakeBlanks(kept);
  HoldColumns(kept, window.columns, window.utf8);
  bool bodyFits = kept.ended && ReachesEnd(kept.rest, FrontIn(kept.rest, window.columns, window.utf8));
  if (!diff && bodyFits && !HoldsColumnGap(kept.rest)) {
    // Moved left so that it ends at the window's last column.
    std::size_t moved = window.columns - VisibleColumns(kept.rest, window.utf8);
    Emit(sink, std::string(window.prefix).append(moved, ' ').append(kept.rest), window.prefixColumns + window.columns);
    return;
  }
  WritePieces(window, kept, indent, diff, sink);
}

}  // namespace

void FindBreaksInWord(std::string_view word, std::vector<std::size_t>& breaks) {
  FindLineBreaks(word, breaks);
  auto besideCode = [word](std::size_t at) {
    return (at >= 1 && ColorCodeAt(word, at - 1)) || (at >= 2 && ColorCodeAt(word, at - 2));
  };
  breaks.erase(std::remove_if(breaks.begin(), breaks.end(), besideCode), breaks.end());
}

std::size_t CutWithin(std::string_view text, std::size_t avail, bool utf8) {
  std::size_t first = BodyCharAt(text, 0, utf8).length;
  std::size_t window = std::max(FrontIn(text, avail, utf8), first);
  std::size_t front = window;
  while (front > first && LooksLikePrefix(text.substr(front), utf8)) {
    --front;
    while (utf8 && front > first && (static_cast<unsigned char>(text[front]) & 0xC0) == 0x80) --front;
  }
  // A run of nothing but marks (">>>>") has no such cut: it is cut at the window.
  return LooksLikePrefix(text.substr(front), utf8) ? window : front;
}

void WriteKeptText(const FillWindow& window, std::string_view text, bool diff, const LineSink& sink) {
  KeptRest kept;
  kept.rest = text;
  WriteKeptRest(window, kept, diff, sink);
}

void WriteKeptText(const FillWindow& window, TextSource source, bool diff, const LineSink& sink) {
  KeptRest kept = KeptRestFrom(source);
  WriteKeptRest(window, kept, diff, sink);
}

void WriteLineAsItComes(std::string_view prefix, std::size_t prefixColumns, TextSource source, const LineSink& sink) {
  KeptRest kept = KeptRestFrom(source);
  WriteRestAsItComes(prefix, prefixColumns, kept, sink);
}
