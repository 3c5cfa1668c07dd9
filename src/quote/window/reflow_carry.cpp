/*
 * Adds text at the end of the carry buffer. When the tail has no room, the live text slides to the
 * front if that frees enough, and otherwise moves to a larger buffer.
 */
#include "quote/window/reflow_carry.h"

#include <algorithm>
#include <cstring>

#include "quote/window/copy_short.h"
#include "quote/window/reflow_window.h"

// piece must not point into the carry's own bytes, which a slide overwrites and a growth frees.
void AppendCarry(ReflowCarry& carry, std::string_view piece) {
  if (carry.capacity - carry.end < piece.size()) {
    std::size_t live = carry.end - carry.start;
    if (carry.capacity - live < piece.size()) {
      // A carry without a buffer given 10 bytes gets max(0, 10, 8192) = 8192; later growth at
      // least doubles.
      std::size_t capacity = std::max({2 * carry.capacity, live + piece.size(), 2 * kCarryBound});
      std::unique_ptr<char[]> bytes(new char[capacity]);
      if (live != 0) std::memcpy(bytes.get(), carry.bytes.get() + carry.start, live);
      carry.bytes = std::move(bytes);
      carry.capacity = capacity;
    } else if (live != 0) {
      std::memmove(carry.bytes.get(), carry.bytes.get() + carry.start, live);
    }
    carry.start = 0;
    carry.end = live;
  }
  char* to = carry.bytes.get() + carry.end;
  if (piece.size() <= 256) {
    CopyShort(to, piece.data(), piece.size());
  } else {
    std::memcpy(to, piece.data(), piece.size());
  }
  carry.end += piece.size();
}
