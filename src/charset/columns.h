// Columns of UTF-8 text on a terminal, by the width table: every ASCII
// byte (control bytes included) counts one, as in code page 437 text.
#pragma once

#include <cstddef>
#include <string_view>

// One character of utf8: its bytes and its columns.
struct TextCell {
  std::size_t length;
  std::size_t columns;
};
// The character at utf8[at] (at < size); a byte that starts no valid
// sequence is a character of its own, one column wide.
TextCell CellAt(std::string_view utf8, std::size_t at);

std::size_t TextColumns(std::string_view utf8);

// The longest front of utf8 that takes at most columns columns, whole
// characters only; characters of no width right after it (marks on its
// last character) belong to it. Its bytes, and the columns it takes.
struct TextFront {
  std::size_t bytes;
  std::size_t columns;
};
TextFront MeasureFront(std::string_view utf8, std::size_t columns);
inline std::size_t FrontForColumns(std::string_view utf8, std::size_t columns) {
  return MeasureFront(utf8, columns).bytes;
}

// utf8 cut to at most columns columns, whole characters only.
std::string_view CutToColumns(std::string_view utf8, std::size_t columns);
