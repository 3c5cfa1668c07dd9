#include "quote/paragraph_fill.h"

#include <algorithm>

#include "quote/body_measure.h"
#include "quote/reflow.h"

namespace {

// Blanks between the words of one message line stay as they were (a line
// with more than two in a row is kept whole).
constexpr std::string_view kBlanks = "  ";

void Emit(const LineSink& sink, std::string_view line) { sink.write(sink.context, line); }

void BeginLine(FilledLine& line, const FillWindow& window, std::size_t indent) {
  line.bytes.assign(window.prefix);
  line.bytes.append(indent, ' ');
  line.columns = indent;
  line.words = 0;
  line.full = false;
  line.alone = false;
}

void EmitAndContinue(FilledLine& line, const FillWindow& window, const LineSink& sink) {
  Emit(sink, line.bytes);
  BeginLine(line, window, line.continuationIndent);
}

void Append(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t columns) {
  line.lastWordAt = line.bytes.size();
  line.bytes.append(word);
  line.columns += columns;
  line.lastByte = word.back();
  ++line.words;
  line.full = line.columns == window.columns;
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
    while (columns > window.columns) {
      std::size_t front = FrontWithinColumns(word, window.columns, window.utf8);
      if (front == 0) front = BodyCharAt(word, 0, window.utf8).length;
      line.bytes.append(word.substr(0, front));
      Emit(sink, line.bytes);
      line.bytes.resize(window.prefix.size());
      word.remove_prefix(front);
      columns = VisibleColumns(word, window.utf8);
    }
    Append(line, window, word, columns);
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
  std::size_t columns = VisibleColumns(word, window.utf8);
  std::size_t end = line.lastWordAt;
  while (end > 0 && line.bytes[end - 1] == ' ') --end;
  line.bytes.resize(end);
  EmitAndContinue(line, window, sink);
  PlaceFirst(line, window, word, columns, sink);
}

// gap: the blanks the message held before word, or none at the start of
// a message line, where the join separator goes.
void PlaceWord(FilledLine& line, const FillWindow& window, std::string_view word, std::size_t gap,
               const LineSink& sink) {
  std::size_t columns = VisibleColumns(word, window.utf8);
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
  while (end >= 2 && IsColorCodeAt(word, end - 2)) end -= 2;
  return end;
}

}  // namespace

void StartFilledLine(FilledLine& line, const FillWindow& window, std::size_t indent, std::size_t continuationIndent) {
  line.continuationIndent = continuationIndent;
  line.pendingCodes.clear();
  BeginLine(line, window, indent);
}

void AddWords(FilledLine& line, const FillWindow& window, std::string_view text, const LineSink& sink) {
  std::string word;
  std::size_t gap = 0;
  bool placed = false;  // the first word of the message line takes the join separator
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      ++at;
      ++gap;
      continue;
    }
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(at, end - at);
    at = end;
    std::size_t shownEnd = ShownEnd(token);
    if (shownEnd == 0) {
      line.pendingCodes.append(token);
      continue;
    }
    if (line.pendingCodes.empty()) {
      PlaceWord(line, window, token.substr(0, shownEnd), placed ? gap : 0, sink);
    } else {
      word.assign(line.pendingCodes);
      word.append(token.substr(0, shownEnd));
      line.pendingCodes.clear();
      PlaceWord(line, window, word, placed ? gap : 0, sink);
    }
    placed = true;
    gap = 0;
    line.pendingCodes.append(token.substr(shownEnd));
  }
}

void FinishFilledLine(FilledLine& line, const FillWindow& window, const LineSink& sink) {
  bool holdsText = line.words != 0 || !line.pendingCodes.empty();
  line.bytes.append(line.pendingCodes);
  line.pendingCodes.clear();
  if (holdsText) Emit(sink, line.bytes);
  BeginLine(line, window, 0);
}

void WriteKeptText(const FillWindow& window, std::string_view text, const LineSink& sink) {
  std::string line;
  while (window.breakWideWords && VisibleColumns(text, window.utf8) > window.columns) {
    std::size_t front = FrontWithinColumns(text, window.columns, window.utf8);
    if (front == 0) front = BodyCharAt(text, 0, window.utf8).length;
    std::size_t blank = text.substr(0, front).rfind(' ');
    std::size_t end = blank;
    while (end != std::string_view::npos && end > 0 && text[end - 1] == ' ') --end;
    if (blank == std::string_view::npos || end == 0) {
      end = front;  // no blank after shown text: the piece takes the window
      blank = front;
    }
    line.assign(window.prefix).append(text.substr(0, end));
    Emit(sink, line);
    std::size_t next = text.find_first_not_of(' ', blank);
    text.remove_prefix(next == std::string_view::npos ? text.size() : next);
  }
  line.assign(window.prefix).append(text);
  Emit(sink, line);
}
