#include "quote/paragraph/paragraph_fill.h"

#include <algorithm>
#include <vector>

#include "charset/utf8.h"
#include "quote/paragraph/kept_lines.h"
#include "quote/paragraph/line_forms.h"
#include "quote/window/column_measure.h"
#include "quote/window/reflow_rules.h"  // JoinSeparator

namespace {

// Blanks between the words of one message line stay as they were (a line
// with more than two in a row is kept whole).
constexpr std::string_view kBlanks = "  ";

void EmitLine(FilledLine& line, const FillWindow& window, const LineSink& sink) {
  // A line that begins inside a word takes no word from the line before.
  PassLine(line.held, window, line.bytes, window.prefixColumns + line.columns, line.itemFirstLine ? 2 : 1, sink,
           {{}, line.startsInWord});
  line.itemFirstLine = false;
}

void BeginLine(FilledLine& line, const FillWindow& window, std::size_t indent) {
  line.bytes.assign(window.prefix);
  line.bytes.append(indent, ' ');
  line.columns = indent;
  line.words = 0;
  line.startsInWord = false;
  line.alone = false;
}

void EmitAndContinue(FilledLine& line, const FillWindow& window, const LineSink& sink) {
  EmitLine(line, window, sink);
  BeginLine(line, window, line.continuationIndent);
}

void Append(FilledLine& line, std::string_view word, std::size_t columns) {
  line.lastWordAt = line.bytes.size();
  line.bytes.append(word);
  line.columns += columns;
  line.lastByte = word.back();
  line.lastWordColumns = columns;
  ++line.words;
}

// A word wider than the room left on the line: its pieces, each cut where
// the window ends, and the last begins a line.
void CutWideWord(FilledLine& line, const FillWindow& window, std::string_view word, const LineSink& sink) {
  // Each piece is measured where it stands, at the start of its line, and
  // only as far as the window (a word may be megabytes long). Not the word's
  // columns less the pieces': a character after a joiner that ends a piece
  // takes no column inside the word but its own on the next line.
  for (;;) {
    std::size_t room = window.columns - line.columns;
    if (ReachesEnd(word, FrontWithinColumns(word, room, window.utf8))) break;
    std::size_t front = CutWithin(word, room, window.utf8);
    line.bytes.append(word.substr(0, front));
    line.columns += VisibleColumns(word.substr(0, front), window.utf8);
    ++line.words;
    EmitLine(line, window, sink);
    line.bytes.resize(window.prefix.size());
    line.columns = 0;
    line.words = 0;
    line.startsInWord = true;
    word.remove_prefix(front);
  }
  Append(line, word, VisibleColumns(word, window.utf8));
}

// A word on a line that holds only its indent.
void PlaceFirst(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t columns,
                const LineSink& sink) {
  if (line.columns + columns <= window.columns) {
    Append(line, word, columns);
    return;
  }
  if (columns <= window.columns) {
    // It fits the window but not after the indent: the indent gives way.
    line.columns = window.columns - columns;
    line.bytes.resize(window.prefix.size() + line.columns);
    Append(line, word, columns);
    return;
  }
  // Wider than the window: on a line of its own without the indent.
  line.bytes.resize(window.prefix.size());
  line.columns = 0;
  if (window.breakWideWords) {
    CutWideWord(line, window, word, sink);
    return;
  }
  Append(line, word, columns);
  line.alone = true;
}

// Where the line's last word begins, when it holds two or more; npos
// when it holds one.
std::size_t LastWordAt(const FilledLine& line, const FillWindow& window) {
  std::size_t text = line.bytes.find_first_not_of(' ', window.prefix.size());
  std::size_t blank = line.bytes.rfind(' ');
  if (text == std::string::npos || blank == std::string::npos || blank < text) return std::string::npos;
  return blank + 1;
}

// word does not fit, and looks like a quote prefix: the word before it
// goes down with it, so that no line begins with it.
bool BreakBeforeWordBefore(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t columns,
                           std::string_view separator, const LineSink& sink) {
  std::size_t at = LastWordAt(line, window);
  if (at == std::string::npos) return false;
  std::string before = line.bytes.substr(at);
  std::size_t beforeColumns = VisibleColumns(before, window.utf8);
  std::size_t end = at;
  while (end > 0 && line.bytes[end - 1] == ' ') --end;
  line.columns -= beforeColumns + (at - end);
  line.bytes.resize(end);
  EmitAndContinue(line, window, sink);
  PlaceFirst(line, window, before, beforeColumns, sink);
  if (line.alone || line.columns + separator.size() + columns > window.columns) {
    EmitAndContinue(line, window, sink);
    PlaceFirst(line, window, word, columns, sink);
    return true;
  }
  line.bytes.append(separator);
  line.columns += separator.size();
  Append(line, word, columns);
  return true;
}

// A word wider than the window after a list item's marker stays with it:
// cut in a framed style, whole in an initials style up to 79 columns.
bool KeepsWithMarker(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t columns,
                     std::string_view separator, const LineSink& sink) {
  if (!line.itemFirstLine || line.words != 1 || columns <= window.columns) return false;
  bool whole = window.prefixColumns + line.columns + separator.size() + columns <= kInitialsKeptColumns;
  if (!window.breakWideWords && !whole) return false;
  line.bytes.append(separator);
  line.columns += separator.size();
  if (window.breakWideWords) {
    CutWideWord(line, window, word, sink);
  } else {
    Append(line, word, columns);
    line.alone = true;
  }
  return true;
}

// gap: the blanks the message held before word, or none at the start of
// a message line, where the join separator goes.
// glued: word goes on the one before it with no blank, where a UTF-8 line
// may break without one.
void PlaceWord(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t columns, std::size_t gap,
               const LineSink& sink, bool glued = false) {
  if (line.words != 0 && line.alone) EmitAndContinue(line, window, sink);
  if (line.words == 0) {
    PlaceFirst(line, window, word, columns, sink);
    return;
  }
  std::string_view separator = glued      ? std::string_view()
                               : gap == 0 ? JoinSeparator(line.lastByte)
                                          : kBlanks.substr(0, std::min(gap, kBlanks.size()));
  if (line.columns + separator.size() + columns > window.columns) {
    if (KeepsWithMarker(line, window, word, columns, separator, sink)) return;
    if (LooksLikePrefix(word, window.utf8) && BreakBeforeWordBefore(line, window, word, columns, separator, sink)) {
      return;
    }
    EmitAndContinue(line, window, sink);
    line.startsInWord = glued;
    PlaceFirst(line, window, word, columns, sink);
    return;
  }
  line.bytes.append(separator);
  line.columns += separator.size();
  Append(line, word, columns);
}

// A word of UTF-8 text placed in the pieces between the places a line may
// break inside it (an ideographic sentence has no blank), each piece
// going on the one before it as a word would, with no blank between.
void PlaceBrokenWord(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t gap,
                     const LineSink& sink) {
  thread_local std::vector<std::size_t> breaks;
  FindBreaksInWord(word, breaks);
  std::size_t from = 0;
  bool glued = false;
  breaks.push_back(word.size());
  for (std::size_t at : breaks) {
    std::string_view piece = word.substr(from, at - from);
    PlaceWord(line, window, piece, VisibleColumns(piece, true), gap, sink, glued);
    glued = true;
    from = at;
  }
}

// Where the shown text of a word ends: the color codes after its last
// character wait for the next word.
std::size_t ShownEnd(std::string_view word) {
  std::size_t end = word.size();
  while (end >= 2 && ColorCodeAt(word, end - 2)) end -= 2;
  return end;
}

// A word at a time: the codes that end a word wait for the next.
// seam: text begins a message line, whose first word takes the join
// separator.
void AddWordByWord(FilledLine& line, const FillWindow& window, std::string_view text, const LineSink& sink, bool seam) {
  std::string word;
  std::size_t gap = 0;
  bool placed = !seam;
  const char* bytes = text.data();
  std::size_t size = text.size();
  for (std::size_t at = 0; at < size;) {
    if (bytes[at] == ' ') {
      ++at;
      ++gap;
      continue;
    }
    // One scan finds the word's end and what its columns need: its codes
    // and whether it holds a byte outside ASCII.
    std::size_t from = at;
    std::size_t codes = 0;
    bool ascii = true;
    for (; at < size && bytes[at] != ' '; ++at) {
      ascii &= static_cast<unsigned char>(bytes[at]) < 0x80;
      if (ColorCodeAt(text, at)) {
        ++codes;
        ++at;
      }
    }
    std::string_view token = text.substr(from, at - from);
    std::size_t shownEnd = codes == 0 ? token.size() : ShownEnd(token);
    if (shownEnd == 0) {
      line.pendingCodes.append(token);
      continue;
    }
    std::string_view shown = token.substr(0, shownEnd);
    std::size_t columns = ascii || !window.utf8 ? shown.size() - 2 * (codes - (token.size() - shownEnd) / 2)
                                                : VisibleColumns(shown, true);
    if (!line.pendingCodes.empty()) {
      word.assign(line.pendingCodes);
      word.append(shown);
      line.pendingCodes.clear();
      shown = word;
    }
    if (window.utf8 && !ascii) {
      PlaceBrokenWord(line, window, shown, placed ? gap : 0, sink);
    } else {
      PlaceWord(line, window, shown, columns, placed ? gap : 0, sink);
    }
    placed = true;
    gap = 0;
    line.pendingCodes.append(token.substr(shownEnd));
  }
}

std::size_t ColumnsOf(std::string_view text, const FillWindow& window, TextShape shape) {
  return shape.bytesAreColumns ? text.size() : VisibleColumns(text, window.utf8);
}

// True when text takes at most columns columns, looking at no more of it
// than those columns take.
bool FitsWithin(std::string_view text, std::size_t columns, const FillWindow& window, TextShape shape) {
  if (shape.bytesAreColumns) return text.size() <= columns;
  return ReachesEnd(text, FrontWithinColumns(text, columns, window.utf8));
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// The rest of a message line, which fits: appended whole, its blanks as
// they are.
void AppendRun(FilledLine& line, const FillWindow& window, std::string_view separator, std::string_view run,
               std::size_t columns, TextShape shape) {
  std::size_t lastBlank = run.rfind(' ');
  std::string_view lastWord = lastBlank == std::string_view::npos ? run : run.substr(lastBlank + 1);
  line.bytes.append(separator);
  line.bytes.append(run);
  line.lastWordAt = line.bytes.size() - lastWord.size();
  line.lastWordColumns = ColumnsOf(lastWord, window, shape);
  line.lastByte = run.back();
  line.columns += separator.size() + columns;
  line.words += lastBlank == std::string_view::npos ? 1 : 2;
}

// Where text breaks when the line can take avail more columns: after the
// last word that ends within them, before the blank that follows it; 0
// when not even the first word ends within them.
std::size_t BreakWithin(std::string_view text, long avail, const FillWindow& window, TextShape shape) {
  if (avail < 0) return 0;
  std::size_t room = static_cast<std::size_t>(avail);
  std::size_t front = shape.bytesAreColumns ? std::min(room, text.size()) : FrontWithinColumns(text, room, window.utf8);
  std::size_t blank = text.substr(0, std::min(front + 1, text.size())).rfind(' ');
  if (blank == std::string_view::npos) return 0;
  while (blank > 0 && text[blank - 1] == ' ') --blank;
  return blank;
}

// Whole runs of a message line at a time, where no word ends in a code:
// the same lines as a word at a time, with a copy per line instead of
// one per word.
void AddRuns(FilledLine& line, const FillWindow& window, std::string_view text, TextShape shape, const LineSink& sink) {
  bool seam = true;  // the join of two message lines: the separator goes first
  while (!text.empty()) {
    if (line.words == 0 || line.alone) {
      // A line's first word, and a word wider than the window: the word path's.
      std::size_t gap = SkipBlanks(text, 0);
      text.remove_prefix(gap);
      std::size_t end = std::min(text.find(' '), text.size());
      std::string_view word = text.substr(0, end);
      PlaceWord(line, window, word, ColumnsOf(word, window, shape), seam ? 0 : gap, sink);
      text.remove_prefix(end);
      seam = false;
      continue;
    }
    std::string_view separator = seam ? JoinSeparator(line.lastByte) : std::string_view();
    std::size_t used = line.columns + separator.size();
    std::size_t room = window.columns > used ? window.columns - used : 0;
    // The rest is measured only as far as the room: the line may be megabytes.
    if (FitsWithin(text, room, window, shape)) {
      AppendRun(line, window, separator, text, ColumnsOf(text, window, shape), shape);
      return;
    }
    long avail = static_cast<long>(window.columns) - static_cast<long>(line.columns + separator.size());
    std::size_t end = BreakWithin(text, avail, window, shape);
    if (LooksLikePrefix(std::string_view(text).substr(SkipBlanks(text, end)), window.utf8)) {
      // No line may begin with it: the word path moves the word before it down.
      AddWordByWord(line, window, text, sink, seam);
      return;
    }
    if (end != 0) {
      line.bytes.append(separator);
      line.bytes.append(text.substr(0, end));
      line.columns += separator.size() + ColumnsOf(text.substr(0, end), window, shape);
      ++line.words;
    }
    EmitAndContinue(line, window, sink);
    text.remove_prefix(SkipBlanks(text, end));
    seam = false;
  }
}

}  // namespace

void StartFilledLine(FilledLine& line, const FillWindow& window, std::size_t indent, std::size_t continuationIndent,
                     bool listItem) {
  line.continuationIndent = continuationIndent;
  line.itemFirstLine = listItem;
  line.held.held = false;
  line.pendingCodes.clear();
  BeginLine(line, window, indent);
}

void AddWords(FilledLine& line, const FillWindow& window, std::string_view text, TextShape shape,
              const LineSink& sink) {
  // UTF-8 beyond ASCII may break inside a word: the word path finds where.
  if (shape.codeEndsAWord || !line.pendingCodes.empty() || (window.utf8 && !IsAscii(text))) {
    AddWordByWord(line, window, text, sink, true);
  } else {
    AddRuns(line, window, text, shape, sink);
  }
}

void FinishFilledLine(FilledLine& line, const FillWindow& window, const LineSink& sink) {
  bool holdsText = line.words != 0 || !line.pendingCodes.empty();
  line.bytes.append(line.pendingCodes);
  line.pendingCodes.clear();
  if (holdsText) EmitLine(line, window, sink);
  FlushHeldLine(line.held, sink);
  BeginLine(line, window, 0);
}
