#include "quote/paragraph_fill.h"

#include <algorithm>

#include "quote/column_measure.h"
#include "quote/reflow_rules.h"  // JoinSeparator

namespace {

// Blanks between the words of one message line stay as they were (a line
// with more than two in a row is kept whole).
constexpr std::string_view kBlanks = "  ";

void Emit(const LineSink& sink, std::string_view line, std::size_t columns) { sink.write(sink.context, line, columns); }

void EmitLine(const FilledLine& line, const FillWindow& window, const LineSink& sink) {
  Emit(sink, line.bytes, window.prefixColumns + line.columns);
}

void BeginLine(FilledLine& line, const FillWindow& window, std::size_t indent) {
  line.bytes.assign(window.prefix);
  line.bytes.append(indent, ' ');
  line.columns = indent;
  line.words = 0;
  line.full = false;
  line.alone = false;
}

void EmitAndContinue(FilledLine& line, const FillWindow& window, const LineSink& sink) {
  EmitLine(line, window, sink);
  BeginLine(line, window, line.continuationIndent);
}

void Append(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t columns) {
  line.lastWordAt = line.bytes.size();
  line.bytes.append(word);
  line.columns += columns;
  line.lastByte = word.back();
  line.lastWordColumns = columns;
  ++line.words;
  line.full = line.columns == window.columns;
}

// True when the front of text that ends at front is all of it, but for
// color codes after it, which show nothing.
bool ReachesEnd(std::string_view text, std::size_t front) {
  while (front + 1 < text.size() && ColorCodeAt(text, front)) front += 2;
  return front >= text.size();
}

// A word on a line that holds only its indent.
void PlaceFirst(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t columns,
                const LineSink& sink) {
  if (line.columns + columns <= window.columns) {
    Append(line, window, word, columns);
    return;
  }
  // It does not fit after the indent or marker: a line of its own without it.
  line.bytes.resize(window.prefix.size());
  line.columns = 0;
  if (columns > window.columns && window.breakWideWords) {
    // Each piece is measured where it stands, at the start of its line, and
    // only as far as the window (a word may be megabytes long). Not the word's
    // columns less the pieces': a character after a joiner that ends a piece
    // takes no column inside the word but its own on the next line.
    for (;;) {
      std::size_t front = FrontWithinColumns(word, window.columns, window.utf8);
      if (ReachesEnd(word, front)) break;
      if (front == 0) front = BodyCharAt(word, 0, window.utf8).length;
      line.bytes.append(word.substr(0, front));
      Emit(sink, line.bytes, window.prefixColumns + VisibleColumns(word.substr(0, front), window.utf8));
      line.bytes.resize(window.prefix.size());
      word.remove_prefix(front);
    }
    Append(line, window, word, VisibleColumns(word, window.utf8));
    return;
  }
  Append(line, window, word, columns);
  line.alone = true;
}

// The line is full and more text follows: the break is at the blank before
// its last word, which begins the next line.
void MoveLastWordDown(FilledLine& line, const FillWindow& window, const LineSink& sink) {
  if (line.words == 1) {
    EmitAndContinue(line, window, sink);
    return;
  }
  std::string word = line.bytes.substr(line.lastWordAt);
  std::size_t columns = line.lastWordColumns;
  std::size_t end = line.lastWordAt;
  while (end > 0 && line.bytes[end - 1] == ' ') --end;
  line.columns -= columns + (line.lastWordAt - end);
  line.bytes.resize(end);
  EmitAndContinue(line, window, sink);
  PlaceFirst(line, window, word, columns, sink);
}

// gap: the blanks the message held before word, or none at the start of
// a message line, where the join separator goes.
void PlaceWord(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t columns,
               std::size_t gap, const LineSink& sink) {
  if (line.words != 0 && (line.alone || line.full)) {
    if (line.alone) {
      EmitAndContinue(line, window, sink);
    } else {
      MoveLastWordDown(line, window, sink);
    }
  }
  if (line.words == 0) {
    PlaceFirst(line, window, word, columns, sink);
    return;
  }
  std::string_view separator = gap == 0 ? JoinSeparator(line.lastByte) : kBlanks.substr(0, std::min(gap, kBlanks.size()));
  if (line.columns + separator.size() + columns > window.columns) {
    EmitAndContinue(line, window, sink);
    PlaceFirst(line, window, word, columns, sink);
    return;
  }
  line.bytes.append(separator);
  line.columns += separator.size();
  Append(line, window, word, columns);
}

// Where the shown text of a word ends: the color codes after its last
// character wait for the next word.
std::size_t ShownEnd(std::string_view word) {
  std::size_t end = word.size();
  while (end >= 2 && ColorCodeAt(word, end - 2)) end -= 2;
  return end;
}


// A word at a time: the codes that end a word wait for the next.
void AddWordByWord(FilledLine& line, const FillWindow& window, std::string_view text, const LineSink& sink) {
  std::string word;
  std::size_t gap = 0;
  bool placed = false;  // the first word of the message line takes the join separator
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
    PlaceWord(line, window, shown, columns, placed ? gap : 0, sink);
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
  line.full = line.columns == window.columns;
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
void AddRuns(FilledLine& line, const FillWindow& window, std::string_view text, TextShape shape,
             const LineSink& sink) {
  bool seam = true;  // the join of two message lines: the separator goes first
  while (!text.empty()) {
    if (line.words == 0 || line.alone || line.full) {
      // A line's first word, and the rules of a full line: the word path's.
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
    long avail = static_cast<long>(window.columns) - 1 - static_cast<long>(line.columns + separator.size());
    std::size_t end = BreakWithin(text, avail, window, shape);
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

// What is left of a kept line: the bytes held, and for text that comes a
// block at a time, where more come from.
struct KeptRest {
  std::string_view rest;
  std::string block;              // holds rest, when it comes from a source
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
  std::size_t used = kept.rest.empty() ? kept.block.size() : static_cast<std::size_t>(kept.rest.data() - kept.block.data());
  kept.block.erase(0, used);
  std::size_t held = kept.block.size();
  kept.filledColumns += kept.source.fill(kept.source.context, kept.block);
  kept.ended = kept.block.size() == held;
  kept.rest = kept.block;
}

// The front of the rest within the window's columns, with enough held that
// more could not change it: a character after it that does not fit, or all.
std::size_t HeldFront(const FillWindow& window, KeptRest& kept) {
  if (kept.rest.empty()) HoldMore(kept);
  for (;;) {
    std::size_t front = FrontWithinColumns(kept.rest, window.columns, window.utf8);
    bool decided = !ReachesEnd(kept.rest, front) &&
                   (front != 0 || BodyCharAt(kept.rest, 0, window.utf8).length < kept.rest.size());
    if (kept.ended || decided) return front;
    HoldMore(kept);
  }
}

// Drops the rest's first bytes and the blanks after them.
void SkipWithBlanks(KeptRest& kept, std::size_t bytes) {
  kept.rest.remove_prefix(bytes);
  for (;;) {
    std::size_t shown = kept.rest.find_first_not_of(' ');
    if (shown != std::string_view::npos) {
      kept.rest.remove_prefix(shown);
      return;
    }
    kept.rest.remove_prefix(kept.rest.size());
    if (kept.ended) return;
    HoldMore(kept);
  }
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

// WriteKeptText on what is held of the text, and more as it comes.
void WriteKeptRest(const FillWindow& window, KeptRest& kept, const LineSink& sink) {
  std::string line;
  while (window.breakWideWords) {
    std::size_t front = HeldFront(window, kept);
    if (kept.ended && ReachesEnd(kept.rest, front)) break;
    std::string_view text = kept.rest;
    if (front == 0) front = BodyCharAt(text, 0, window.utf8).length;
    std::size_t blank = text.substr(0, front).rfind(' ');
    std::size_t end = blank;
    while (end != std::string_view::npos && end > 0 && text[end - 1] == ' ') --end;
    if (blank == std::string_view::npos || end == 0) {
      end = front;  // no blank after shown text: the piece takes the window
      blank = front;
    }
    line.assign(window.prefix).append(text.substr(0, end));
    Emit(sink, line, window.prefixColumns + VisibleColumns(text.substr(0, end), window.utf8));
    SkipWithBlanks(kept, blank);
  }
  if (kept.ended) {
    std::size_t columns = window.prefixColumns + VisibleColumns(kept.rest, window.utf8);
    if (sink.writeFront != nullptr && kept.rest.size() > kLongRestBytes) {
      // Not copied behind the prefix: a kept line may be megabytes long.
      sink.writeFront(sink.context, window.prefix);
      Emit(sink, kept.rest, columns);
      return;
    }
    line.assign(window.prefix).append(kept.rest);
    Emit(sink, line, columns);
    return;
  }
  // Kept whole, as it comes: nothing of it was written yet.
  WriteRestAsItComes(window.prefix, window.prefixColumns, kept, sink);
}

}  // namespace

void StartFilledLine(FilledLine& line, const FillWindow& window, std::size_t indent, std::size_t continuationIndent) {
  line.continuationIndent = continuationIndent;
  line.pendingCodes.clear();
  BeginLine(line, window, indent);
}

void AddWords(FilledLine& line, const FillWindow& window, std::string_view text, TextShape shape,
              const LineSink& sink) {
  if (shape.codeEndsAWord || !line.pendingCodes.empty()) {
    AddWordByWord(line, window, text, sink);
  } else {
    AddRuns(line, window, text, shape, sink);
  }
}

void FinishFilledLine(FilledLine& line, const FillWindow& window, const LineSink& sink) {
  bool holdsText = line.words != 0 || !line.pendingCodes.empty();
  line.bytes.append(line.pendingCodes);
  line.pendingCodes.clear();
  if (holdsText) EmitLine(line, window, sink);
  BeginLine(line, window, 0);
}

void WriteKeptText(const FillWindow& window, std::string_view text, const LineSink& sink) {
  KeptRest kept;
  kept.rest = text;
  WriteKeptRest(window, kept, sink);
}

void WriteKeptText(const FillWindow& window, TextSource source, const LineSink& sink) {
  KeptRest kept = KeptRestFrom(source);
  WriteKeptRest(window, kept, sink);
}

void WriteLineAsItComes(std::string_view prefix, std::size_t prefixColumns, TextSource source, const LineSink& sink) {
  KeptRest kept = KeptRestFrom(source);
  WriteRestAsItComes(prefix, prefixColumns, kept, sink);
}
