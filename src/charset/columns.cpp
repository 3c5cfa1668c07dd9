#include "charset/columns.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "charset/utf8.h"
#include "charset/width_table.h"

namespace {

constexpr char32_t kJoiner = 0x200D;

// True when the code point before utf8[at] is U+200D (E2 80 8D, which is
// never part of a longer sequence).
bool FollowsJoiner(std::string_view utf8, std::size_t at) {
  return at >= 3 && utf8.substr(at - 3, 3) == "\xE2\x80\x8D";
}

// tmux gives no column to a character after a joiner, but ASCII takes
// its own path there and keeps its column.
std::size_t CodePointColumns(char32_t c, bool afterJoiner) {
  return afterJoiner && c >= 0x80 ? 0 : static_cast<std::size_t>(CharacterColumns(c));
}

}  // namespace

TextCell CellAt(std::string_view utf8, std::size_t at) {
  // Two ASCII bytes always have a boundary between them (CR LF aside, and
  // a line holds no line end).
  if (ByteAt(utf8, at) < 0x80 && (at + 1 == utf8.size() || ByteAt(utf8, at + 1) < 0x80)) return {1, 1};
  Utf8Step step = DecodeUtf8Step(utf8, at);
  if (!step.valid) return {1, 1};
  std::size_t columns = CodePointColumns(step.c, FollowsJoiner(utf8, at));
  utf8proc_int32_t state = 0;
  char32_t previous = step.c;
  std::size_t end = at + static_cast<std::size_t>(step.length);
  while (end < utf8.size()) {
    Utf8Step next = DecodeUtf8Step(utf8, end);
    if (!next.valid) break;
    auto first = static_cast<utf8proc_int32_t>(previous), second = static_cast<utf8proc_int32_t>(next.c);
    if (utf8proc_grapheme_break_stateful(first, second, &state)) break;
    columns += CodePointColumns(next.c, previous == kJoiner);
    previous = next.c;
    end += static_cast<std::size_t>(next.length);
  }
  return {end - at, columns};
}

std::size_t TextColumns(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  // Clusters only group the columns of their code points, so the sum is
  // taken a code point at a time.
  std::size_t columns = 0;
  bool afterJoiner = false;
  for (std::size_t at = 0; at < utf8.size();) {
    Utf8Step step = DecodeUtf8Step(utf8, at);
    columns += step.valid ? CodePointColumns(step.c, afterJoiner) : 1;
    afterJoiner = step.valid && step.c == kJoiner;
    at += static_cast<std::size_t>(step.length);
  }
  return columns;
}

TextFront MeasureFront(std::string_view utf8, std::size_t columns) {
  // A run of ASCII takes a column a byte: skip it eight bytes at a time.
  std::size_t limit = std::min(utf8.size(), columns);
  std::size_t at = 0;
  for (std::uint64_t word; at + 8 <= limit; at += 8) {
    std::memcpy(&word, utf8.data() + at, sizeof word);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  while (at < limit && ByteAt(utf8, at) < 0x80) ++at;
  // The last ASCII byte may begin a cluster with what follows it.
  if (at > 0 && at < utf8.size() && ByteAt(utf8, at) >= 0x80) --at;
  std::size_t used = at;
  while (at < utf8.size()) {
    TextCell cell = CellAt(utf8, at);
    if (used + cell.columns > columns) break;
    used += cell.columns;
    at += cell.length;
  }
  return {at, used};
}

std::string_view CutToColumns(std::string_view utf8, std::size_t columns) {
  return utf8.substr(0, FrontForColumns(utf8, columns));
}
