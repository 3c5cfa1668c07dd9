/*
 * Turns the bytes a program writes into the grid of cells an 80x25 screen would show, then reads
 * grids back as text or compares them. FeedTerminal walks the bytes: escape sequences go through
 * RunEscape to RunCsi, CR and LF move the cursor, and the rest is stored by PutChar. All of them
 * change the one TerminalModel passed in, so a stream may be fed in pieces. The cursor counts from
 * 1 and the cells array from 0, hence the subtractions. What the model does not know is noted in
 * oddities and never stops it, so a caller has to look there.
 */
#include "support/terminal_model.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"

namespace {

constexpr char kEsc = 27;

// Copies from the top down, so each row is read before it is overwritten. The new bottom row takes
// the whole current attribute, where ClearCells keeps only the background.
void ScrollUp(TerminalModel& term) {
  for (int r = 0; r + 1 < kTermRows; ++r) {
    std::copy(term.cells[r + 1], term.cells[r + 1] + kTermColumns, term.cells[r]);
  }
  std::fill(term.cells[kTermRows - 1], term.cells[kTermRows - 1] + kTermColumns, TermCell{' ', term.attr});
  ++term.scrolls;
}

// The column stays: LF at column 10 of row 3 leads to column 10 of row 4. On row 25 the cursor
// stays and the grid moves instead.
void LineFeed(TerminalModel& term) {
  term.wrapPending = false;
  if (term.row == kTermRows) {
    ScrollUp(term);
  } else {
    ++term.row;
  }
}

void PutChar(TerminalModel& term, char ch) {
  // Wrapping waits for the next character: 80 characters on row 25 leave the cursor in column 80
  // without a scroll, and the 81st scrolls and lands in column 1. A CR, LF or CSI sequence in
  // between drops the wait.
  if (term.wrapPending) {
    term.column = 1;
    LineFeed(term);
  }
  term.cells[term.row - 1][term.column - 1] = TermCell{ch, term.attr};
  if (term.column == kTermColumns) {
    term.wrapPending = true;
  } else {
    ++term.column;
  }
}

void ClearCells(TerminalModel& term, int row, int fromColumn, int toColumn) {
  // Blanks get the default foreground whatever color is in force, which matters because SameCells
  // compares the attributes of blanks too.
  TermAttr blank{7, term.attr.bg, false, false};
  for (int c = fromColumn; c <= toColumn; ++c) term.cells[row - 1][c - 1] = TermCell{' ', blank};
}

// An omitted number becomes -1: "5;;7" gives 5, -1, 7 and an empty text gives a single -1. The
// result is never empty, so RunCsi may read p[0] unchecked.
std::vector<int> Params(std::string_view text) {
  std::vector<int> values;
  int value = -1;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      value = (value < 0 ? 0 : value * 10) + (ch - '0');
    } else if (ch == ';') {
      values.push_back(value);
      value = -1;
    }
  }
  values.push_back(value);
  return values;
}

// Missing, omitted and 0 all give the fallback, so ESC[0A moves up one row just as ESC[A does.
int ParamOr(const std::vector<int>& values, std::size_t index, int fallback) {
  return index < values.size() && values[index] > 0 ? values[index] : fallback;
}

void SelectGraphic(TerminalModel& term, const std::vector<int>& values, const std::string& whole) {
  for (int v : values) {
    // An omitted value resets like 0, so ESC[m works. Values apply from left to right: 0;1;33
    // resets, sets bold, then sets foreground 3.
    if (v <= 0) {
      term.attr = TermAttr{};
    } else if (v == 1) {
      term.attr.bold = true;
    } else if (v == 5) {
      term.attr.blink = true;
    } else if (v >= 30 && v <= 37) {
      term.attr.fg = static_cast<std::uint8_t>(v - 30);
    } else if (v >= 40 && v <= 47) {
      term.attr.bg = static_cast<std::uint8_t>(v - 40);
    } else {
      term.oddities.push_back("SGR " + whole);
    }
  }
}

void EraseDisplay(TerminalModel& term, int mode) {
  if (mode == 2) {
    for (int r = 1; r <= kTermRows; ++r) ClearCells(term, r, 1, kTermColumns);
    // ANSI.SYS homes the cursor on ESC[2J, and the screens rely on it.
    term.column = 1;
    term.row = 1;
    return;
  }
  ClearCells(term, term.row, term.column, kTermColumns);
  for (int r = term.row + 1; r <= kTermRows; ++r) ClearCells(term, r, 1, kTermColumns);
}

void RunCsi(TerminalModel& term, std::string_view body, char final) {
  std::vector<int> p = Params(body);
  std::string whole = "ESC[" + std::string(body) + final;
  // Even a color change cancels the waiting wrap: after 80 characters and an ESC[1m, the next
  // character overwrites column 80.
  term.wrapPending = false;
  switch (final) {
    case 'H':
    case 'f':
      term.row = std::clamp(ParamOr(p, 0, 1), 1, kTermRows);
      term.column = std::clamp(ParamOr(p, 1, 1), 1, kTermColumns);
      break;
    // Relative moves stop at the edges and never scroll, which keeps row and column inside the
    // grid for the unchecked cell accesses.
    case 'A': term.row = std::max(1, term.row - ParamOr(p, 0, 1)); break;
    case 'B': term.row = std::min(kTermRows, term.row + ParamOr(p, 0, 1)); break;
    case 'C': term.column = std::min(kTermColumns, term.column + ParamOr(p, 0, 1)); break;
    case 'D': term.column = std::max(1, term.column - ParamOr(p, 0, 1)); break;
    case 'J': EraseDisplay(term, p[0] < 0 ? 0 : p[0]); break;
    case 'K':
      if (p[0] > 0) term.oddities.push_back(whole);
      ClearCells(term, term.row, term.column, kTermColumns);
      break;
    case 'm': SelectGraphic(term, p, whole); break;
    default: term.oddities.push_back(whole); break;
  }
}

// Length of the escape sequence at text[0], 0 when it is cut off.
std::size_t EscapeLength(std::string_view text) {
  if (text.size() < 2) return 0;
  // Without a bracket the sequence is taken as ESC and one byte. With one, it runs to the first
  // byte from 0x40 to 0x7E: ESC[1;33m has length 7.
  if (text[1] != '[') return 2;
  for (std::size_t i = 2; i < text.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x40 && ch <= 0x7E) return i + 1;
  }
  return 0;
}

void RunEscape(TerminalModel& term, std::string_view seq) {
  if (seq[1] != '[') {
    term.oddities.push_back("ESC " + cp437::ToUtf8(seq.substr(1)));
    return;
  }
  // Three bytes are not part of the body: ESC, the bracket and the final letter. EscapeLength
  // returns at least 3 for a bracketed sequence, so the subtraction cannot go below zero.
  RunCsi(term, seq.substr(2, seq.size() - 3), seq.back());
}

}  // namespace

void FeedTerminal(TerminalModel& term, std::string_view input) {
  // The cut-off start of a sequence goes in front of the new bytes: a feed ending in ESC[3
  // followed by one starting with 1m runs as ESC[31m.
  std::string bytes = term.pending + std::string(input);
  term.pending.clear();
  std::size_t i = 0;
  while (i < bytes.size()) {
    char ch = bytes[i];
    if (ch == kEsc) {
      std::size_t length = EscapeLength(std::string_view(bytes).substr(i));
      if (length == 0) {
        term.pending = bytes.substr(i);
        return;
      }
      RunEscape(term, std::string_view(bytes).substr(i, length));
      i += length;
      continue;
    }
    if (ch == '\r') {
      term.column = 1;
      term.wrapPending = false;
    } else if (ch == '\n') {
      LineFeed(term);
    } else {
      unsigned char byte = static_cast<unsigned char>(ch);
      // Bytes 30 and 31 are the setup screen's arrows; other control bytes
      // have no business on the screen.
      if ((byte < 32 && byte != 30 && byte != 31) || byte == 127) {
        char name[16];
        std::snprintf(name, sizeof name, "byte %d", byte);
        term.oddities.push_back(name);
      }
      // A control byte noted as an oddity still takes a cell and advances the cursor.
      PutChar(term, ch);
    }
    ++i;
  }
}

TerminalModel RenderTerminal(std::string_view bytes) {
  TerminalModel term;
  FeedTerminal(term, bytes);
  return term;
}

const TermCell& CellAt(const TerminalModel& term, int column, int row) { return term.cells[row - 1][column - 1]; }

std::string CellsText(const TerminalModel& term, int first, int last, int row) {
  std::string bytes;
  for (int c = first; c <= last; ++c) bytes += CellAt(term, c, row).ch;
  return cp437::ToUtf8(bytes);
}

std::string RowText(const TerminalModel& term, int row) { return CellsText(term, 1, kTermColumns, row); }

std::string ScreenText(const TerminalModel& term) {
  std::string out;
  for (int r = 1; r <= kTermRows; ++r) {
    std::string bytes;
    for (int c = 1; c <= kTermColumns; ++c) bytes += CellAt(term, c, r).ch;
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    char number[8];
    std::snprintf(number, sizeof number, "%2d|", r);
    out += number + cp437::ToUtf8(bytes) + "\n";
  }
  out += "cursor at column " + std::to_string(term.column) + ", row " + std::to_string(term.row) + "\n";
  for (const std::string& odd : term.oddities) out += "unknown: " + odd + "\n";
  return out;
}

// The cursor, scroll count and oddities are not compared, so two models may differ there and still
// match.
bool SameCells(const TerminalModel& a, const TerminalModel& b) {
  for (int r = 1; r <= kTermRows; ++r) {
    for (int c = 1; c <= kTermColumns; ++c) {
      if (!(CellAt(a, c, r) == CellAt(b, c, r))) return false;
    }
  }
  return true;
}

std::string FirstDifference(const TerminalModel& a, const TerminalModel& b) {
  auto describe = [](const TermCell& cell) {
    return "'" + cp437::ToUtf8(std::string(1, cell.ch)) + "' fg " + std::to_string(cell.attr.fg) + " bg " +
           std::to_string(cell.attr.bg) + (cell.attr.bold ? " bold" : "") + (cell.attr.blink ? " blink" : "");
  };
  for (int r = 1; r <= kTermRows; ++r) {
    for (int c = 1; c <= kTermColumns; ++c) {
      if (CellAt(a, c, r) == CellAt(b, c, r)) continue;
      return "column " + std::to_string(c) + ", row " + std::to_string(r) + ": " + describe(CellAt(a, c, r)) + " vs " +
             describe(CellAt(b, c, r));
    }
  }
  return "no difference";
}
