// Columns of UTF-8 text on the reference terminal, a grapheme cluster at a
// time: a cluster is never split, and it takes the columns of its code
// points by the width table, except that a code point other than ASCII
// right after a zero-width joiner takes none (the terminal joins it to the
// sequence). Every ASCII byte (control bytes included) counts one, as in
// code page 437 text.
#pragma once

#include <cstddef>
#include <string_view>

// One extended grapheme cluster of utf8: its bytes and its columns.
struct TextCell {
  std::size_t length;
  std::size_t columns;
};
// The cluster that starts at utf8[at] (at < size, at a cluster boundary);
// a byte that starts no valid sequence is a cluster of its own, one column
// wide. at + length is the next cluster boundary.
TextCell CellAt(std::string_view utf8, std::size_t at);

std::size_t TextColumns(std::string_view utf8);

// The longest front of utf8 that takes at most columns columns, whole
// clusters only; clusters of no width right after it belong to it. Its
// bytes, and the columns it takes.
struct TextFront {
  std::size_t bytes;
  std::size_t columns;
};
TextFront MeasureFront(std::string_view utf8, std::size_t columns);
inline std::size_t FrontForColumns(std::string_view utf8, std::size_t columns) {
  return MeasureFront(utf8, columns).bytes;
}

// utf8 cut to at most columns columns, whole clusters only.
std::string_view CutToColumns(std::string_view utf8, std::size_t columns);
