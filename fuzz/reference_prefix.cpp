/*
 * Finds where a message line's quote prefix ends by scanning for groups of letters closed by ">".
 * ReadRun records every group's end, and ReferenceTextAfterPrefix then picks the end to cut at.
 * That choice can depend on the other lines, so ReferenceRepeatedRuns has to go over all of them
 * first and its result is passed in. Offsets are bytes into the exact string that was scanned,
 * which matters because tabs are mostly expanded beforehand.
 */
#include "reference_prefix.h"

#include <algorithm>

#include "charset/columns.h"
#include "charset/letters.h"
#include "charset/utf8.h"
#include "platform/cp437.h"

namespace {

bool IsCode(std::string_view line, std::size_t at) {
  return line[at] == '\x03' && at + 1 < line.size() && line[at + 1] >= '0' && line[at + 1] <= '7';
}

bool IsBlank(char c) { return c == ' '; }

// Tabs to blanks up to the next stop of 8 columns, codes taking none.
std::string ExpandTabs(std::string_view line, bool utf8) {
  std::string out;
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == '\t') {
      // From column 10 this gives 6 blanks, to column 16; at a stop it gives a full 8.
      std::size_t blanks = 8 - column % 8;
      out.append(blanks, ' ');
      column += blanks;
      ++at;
    } else if (IsCode(line, at)) {
      out.append(line.substr(at, 2));
      at += 2;
    } else {
      TextCell cell = utf8 ? CellAt(line, at) : TextCell{1, 1};
      out.append(line.substr(at, cell.length));
      column += cell.columns;
      at += cell.length;
    }
  }
  return out;
}

// The letter at line[at]: its bytes, or 0 for no letter.
std::size_t LetterAt(std::string_view line, std::size_t at, bool utf8) {
  unsigned char byte = static_cast<unsigned char>(line[at]);
  if (IsCode(line, at)) return 0;
  // Outside UTF-8 a high byte is judged by its code page 437 glyph; control bytes are never
  // letters, whatever IsLetter says.
  if (!utf8 || byte < 0x80) return IsLetter(byte < 0x80 || utf8 ? byte : cp437::kGlyphs[byte]) && byte >= 0x20 ? 1 : 0;
  Utf8Step step = DecodeUtf8Step(line, at);
  return step.valid && IsLetter(step.c) ? static_cast<std::size_t>(step.length) : 0;
}

char32_t CharacterOf(std::string_view line, std::size_t at, bool utf8) {
  unsigned char byte = static_cast<unsigned char>(line[at]);
  if (byte < 0x80) return byte;
  return utf8 ? DecodeUtf8Step(line, at).c : cp437::kGlyphs[byte];
}

// ends and letters run in parallel, one entry per group; both empty means the line has no prefix.
// "JD> > text" gives ends 3 and 5, letters 2 and 0, and capitalsFirst true.
struct Run {
  std::size_t start = 0;
  std::vector<std::size_t> ends;     // after each group's ">"
  std::vector<std::size_t> letters;  // of each group
  bool capitalsFirst = false;
};

Run ReadRun(std::string_view line, bool utf8) {
  Run run;
  std::size_t at = 0, blanks = 0;
  while (at < line.size() && (IsBlank(line[at]) || IsCode(line, at))) {
    blanks += IsBlank(line[at]) ? 1 : 0;
    at += IsBlank(line[at]) ? 1 : 2;
  }
  // Four blanks or more make the line plain text, so an expanded leading tab rules out a prefix
  // too.
  if (blanks > 3) return run;
  run.start = at;
  for (;;) {
    std::size_t count = 0;
    bool capitals = true;
    while (at < line.size() && count < 4 && line[at] != '>') {
      std::size_t length = LetterAt(line, at, utf8);
      if (length == 0) break;
      capitals &= IsCapital(CharacterOf(line, at, utf8));
      at += length;
      ++count;
    }
    if (count > 3 || at >= line.size() || line[at] != '>') break;
    // Only the first group decides, and count > 0 is needed because capitals is still true for a
    // bare ">".
    if (run.ends.empty()) run.capitalsFirst = count > 0 && capitals;
    run.ends.push_back(at + 1);
    run.letters.push_back(count);
    at += 1;
    std::size_t gap = 0;
    while (at < line.size() && IsBlank(line[at]) && gap < 3) {
      ++at;
      ++gap;
    }
  }
  return run;
}

// Dropping the blanks makes "JD> >" and "JD>>" the same run when lines are compared.
std::string Marks(std::string_view line, std::size_t from, std::size_t end) {
  std::string marks;
  for (std::size_t at = from; at < end; ++at) {
    if (IsCode(line, at)) {
      ++at;
    } else if (!IsBlank(line[at])) {
      marks += line[at];
    }
  }
  return marks;
}

}  // namespace

std::string ReferenceGroupRun(std::string_view line, bool utf8) {
  std::string expanded = ExpandTabs(line, utf8);
  Run run = ReadRun(expanded, utf8);
  return run.ends.empty() ? "" : Marks(expanded, run.start, run.ends.back());
}

std::vector<std::string> ReferenceRepeatedRuns(const std::vector<std::string>& lines, bool utf8) {
  std::vector<std::pair<std::string, int>> counts;
  for (const std::string& line : lines) {
    bool blank = std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
    if (blank) continue;
    std::string run = ReferenceGroupRun(line, utf8);
    if (run.empty() || run.size() > 32) continue;
    auto found = std::find_if(counts.begin(), counts.end(), [&run](const auto& c) { return c.first == run; });
    if (found != counts.end()) {
      // Once 64 runs are held new ones are dropped, but those already held still count up.
      ++found->second;
    } else if (counts.size() < 64) {
      counts.push_back({run, 1});
    }
  }
  std::vector<std::string> repeated;
  for (const auto& [run, seen] : counts) {
    if (seen >= 2) repeated.push_back(run);
  }
  return repeated;
}

std::string ReferenceTextAfterPrefix(std::string_view line, bool utf8, const std::vector<std::string>& repeated) {
  std::string expanded = ExpandTabs(line, utf8);
  Run run = ReadRun(expanded, utf8);
  // closed is the last end followed by a blank or the line's end; 0 can stand for none because an
  // end is at least 1.
  std::size_t closed = 0;
  bool letters = false;
  for (std::size_t i = 0; i < run.ends.size(); ++i) {
    std::size_t end = run.ends[i];
    letters |= run.letters[i] > 0;
    if (end == expanded.size() || IsBlank(expanded[end])) closed = end;
  }
  if (run.ends.empty()) return expanded;
  std::size_t last = run.ends.back();
  bool open = last != closed;
  std::string marks = Marks(expanded, run.start, last);
  // An open run is cut whole only with one of these signs, otherwise the cut falls back to closed.
  // For "> dee>x" the ends are 1 and 6 and closed is 1: the text is "x" if ">dee>" is in repeated,
  // else " dee>x".
  if (open && (!letters || run.capitalsFirst || std::find(repeated.begin(), repeated.end(), marks) != repeated.end())) {
    return expanded.substr(last);
  }
  return closed == 0 ? expanded : expanded.substr(closed);
}

std::vector<std::size_t> ReferenceMarkEnds(std::string_view line, bool utf8) {
  // Tabs are not expanded here, so that the ends fit the caller's own line, which it cuts at them.
  Run run = ReadRun(line, utf8);
  return run.ends;
}
