// Typing a line number: digits echoed at the cursor, Backspace, Enter as
// CR, LF or CR LF, ESC to give up; other keys are handed back to the
// caller (Select Lines pages with them).
#pragma once

#include <functional>
#include <string>

enum class EntryEnd { kEnter, kCancel };

constexpr int kMaxEntryDigits = 5;

// Where the entry is echoed, how long it may grow, and what the last key
// was, across entries.
struct NumberEntry {
  int column = 1;
  int row = 1;
  int maxDigits = kMaxEntryDigits;  // digits past this are not taken
  std::string digits;
  bool afterCr = false;  // the LF of a CR LF is not a second Enter
};

// Clears entry.digits, places the cursor and reads keys until Enter or
// ESC. otherKey gets every other key; the cursor is put back after it.
EntryEnd ReadNumberEntry(NumberEntry& entry, const std::function<void(unsigned char)>& otherKey);

// The typed value; an empty entry gives fallback. A value too large for a
// long gives the largest long, which every range refuses.
long EntryValue(const NumberEntry& entry, long fallback);

// How many decimal digits value has (at least 1; no sign).
int DecimalDigits(long value);
