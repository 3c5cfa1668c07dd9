// Typing a line number: digits echoed at the cursor, Backspace, Enter as
// CR, LF or CR LF, ESC to give up; other keys are handed back to the
// caller (Select Lines pages with them).
#pragma once

#include <functional>
#include <string>

enum class EntryEnd { kEnter, kCancel };

// Where the entry is echoed, and what the last key was, across entries.
struct NumberEntry {
  int column = 1;
  int row = 1;
  std::string digits;
  bool afterCr = false;  // the LF of a CR LF is not a second Enter
};

constexpr std::size_t kMaxEntryDigits = 5;

// Clears entry.digits, places the cursor and reads keys until Enter or
// ESC. otherKey gets every other key; the cursor is put back after it.
EntryEnd ReadNumberEntry(NumberEntry& entry, const std::function<void(unsigned char)>& otherKey);

// The typed value; an empty entry gives fallback.
int EntryValue(const NumberEntry& entry, int fallback);
