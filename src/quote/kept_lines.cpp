#include "quote/kept_lines.h"

#include <string>

#include "quote/body_measure.h"
#include "quote/line_forms.h"
#include "quote/one_word_lines.h"
#include "quote/plain_counts.h"

namespace {

std::size_t LeadingBlanks(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  return at == std::string_view::npos ? text.size() : at;
}

bool HoldsColumnGap(std::string_view text) {
  return text.find(std::string_view("   ", kKeptBlankRun)) != std::string_view::npos;
}

// Where the pieces after the first begin: under the text after the line's
// last column gap before the window's last column, when that is within
// the window's first half; else at the line's indent, at most that half.
std::size_t PiecesIndent(std::string_view text, std::size_t indent, const FillWindow& window) {
  std::size_t half = window.columns / 2;
  std::size_t column = 0;
  std::size_t blanks = 0;
  std::size_t underGap = 0;
  bool gapFound = false;
  for (std::size_t at = indent; at < text.size() && column < window.columns;) {
    BodyChar ch = BodyCharAt(text, at, window.utf8);
    if (text[at] == ' ') {
      ++blanks;
    } else if (!ch.colorCode) {
      if (blanks >= kKeptBlankRun) {
        underGap = indent + column;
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
// like a quote prefix after it; next: where the rest goes on. 0 when
// there is no such blank.
std::size_t BreakAtBlank(std::string_view rest, std::size_t avail, const FillWindow& window, std::size_t& next) {
  std::size_t front = FrontWithinColumns(rest, avail, window.utf8);
  if (front == 0) return 0;
  std::size_t search = std::min(front - 1, rest.size() - 1);
  while (search > 0) {
    std::size_t blank = rest.rfind(' ', search);
    if (blank == std::string_view::npos || blank == 0) return 0;
    std::size_t end = blank;
    while (end > 0 && rest[end - 1] == ' ') --end;
    if (end == 0) return 0;
    std::size_t after = rest.find_first_not_of(' ', blank);
    std::string_view word = rest.substr(after, rest.find(' ', after) - after);
    if (!LooksLikePrefix(word, window.utf8)) {
      next = after;
      return end;
    }
    search = end - 1;
  }
  return 0;
}

// The indent a piece that begins with rest takes: indent, less as much as
// its first word needs to fit the window.
std::size_t FittedIndent(std::string_view rest, std::size_t indent, const FillWindow& window, bool diff) {
  if (diff) return std::min(indent, window.columns - 1);
  std::size_t word = VisibleColumns(rest.substr(0, rest.find(' ')), window.utf8);
  if (indent + word <= window.columns) return indent;
  // A word wider than the window goes on a line of its own.
  return word > window.columns ? 0 : window.columns - word;
}

void WritePieces(const FillWindow& window, std::string_view text, std::size_t indent, bool diff,
                 const LineSink& sink) {
  std::size_t continuation = PiecesIndent(text, indent, window);
  std::string_view rest = text.substr(indent);
  std::size_t pieceIndent = FittedIndent(rest, indent, window, diff);
  HeldLine held;
  std::string line;
  std::string_view gap;
  bool cut = false;
  for (;;) {
    std::size_t avail = window.columns - pieceIndent;
    std::size_t end = rest.size();
    std::size_t next = rest.size();
    if (!ReachesEnd(rest, FrontWithinColumns(rest, avail, window.utf8))) {
      end = BreakAtBlank(rest, avail, window, next);
      if (end == 0 && window.breakWideWords) {
        end = next = CutWithin(rest, avail, window.utf8);
      } else if (end == 0) {
        end = std::min(rest.find(' '), rest.size());
        next = std::min(rest.find_first_not_of(' ', end), rest.size());
      }
    }
    std::string_view piece = rest.substr(0, end);
    line.assign(window.prefix).append(pieceIndent, ' ').append(piece);
    PassLine(held, window, line, window.prefixColumns + pieceIndent + VisibleColumns(piece, window.utf8), 1, sink, {gap, cut});
    gap = rest.substr(end, next - end);
    cut = gap.empty();
    rest.remove_prefix(next);
    if (rest.empty()) break;
    pieceIndent = FittedIndent(rest, continuation, window, diff);
  }
  FlushHeldLine(held, sink);
}

}  // namespace

std::size_t CutWithin(std::string_view text, std::size_t avail, bool utf8) {
  std::size_t first = BodyCharAt(text, 0, utf8).length;
  std::size_t front = std::max(FrontWithinColumns(text, avail, utf8), first);
  while (front > first && LooksLikePrefix(text.substr(front), utf8)) {
    --front;
    while (front > first && (static_cast<unsigned char>(text[front]) & 0xC0) == 0x80) --front;
  }
  return front;
}

void WriteKeptText(const FillWindow& window, std::string_view text, bool diff, const LineSink& sink) {
  std::size_t columns = VisibleColumns(text, window.utf8);
  bool wide = window.breakWideWords ? columns > window.columns
                                    : window.prefixColumns + columns > kInitialsKeptColumns;
  std::size_t indent = diff ? 0 : LeadingBlanks(text);
  std::string_view body = text.substr(indent);
  if (!wide || window.columns == 0) {
    sink.write(sink.context, std::string(window.prefix).append(text), window.prefixColumns + columns);
    return;
  }
  std::size_t bodyColumns = columns - indent;
  if (!diff && bodyColumns <= window.columns && !HoldsColumnGap(body)) {
    // Moved left so that it ends at the window's last column.
    std::size_t moved = window.columns - bodyColumns;
    sink.write(sink.context, std::string(window.prefix).append(moved, ' ').append(body),
               window.prefixColumns + window.columns);
    return;
  }
  WritePieces(window, text, indent, diff, sink);
}
