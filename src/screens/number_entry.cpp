/*
 * Reads a decimal number key by key, echoing digits at a fixed place, and turns the typed text
 * into a value. The screen column is worked out from the digits held, so text and echo must change
 * together. The caller keeps one NumberEntry across reads, because it remembers whether the last
 * key was a CR.
 */
#include "screens/number_entry.h"

#include <limits>

#include "platform/ansi.h"
#include "platform/control_bytes.h"
#include "platform/keys.h"
#include "platform/output.h"

namespace {

constexpr unsigned char kDelete = 127;

void PlaceCursor(const NumberEntry& entry) {
  MoveTo(entry.column + static_cast<int>(entry.digits.size()), entry.row);
  SetForeground(15);
}

void EraseLastDigit(NumberEntry& entry) {
  if (entry.digits.empty()) return;
  entry.digits.pop_back();
  CursorLeft(1);
  ConsoleWrite(' ');
  CursorLeft(1);
}

}  // namespace

EntryEnd ReadNumberEntry(NumberEntry& entry, const std::function<void(unsigned char)>& otherKey) {
  entry.digits.clear();
  PlaceCursor(entry);
  for (;;) {
    unsigned char key = GetKey();
    // This must be read before afterCr is updated. For CR LF the CR ends one read, and the LF is
    // dropped at the start of the next.
    bool lfOfCrLf = key == kLf && entry.afterCr;
    entry.afterCr = key == kCr;
    if (lfOfCrLf) continue;
    if (key == kCr || key == kLf) return EntryEnd::kEnter;
    if (key == kEsc) return EntryEnd::kCancel;
    if (key == kBackspace || key == kDelete) {
      EraseLastDigit(entry);
    } else if (key >= '0' && key <= '9') {
      if (static_cast<int>(entry.digits.size()) < entry.maxDigits) {
        entry.digits += static_cast<char>(key);
        ConsoleWrite(static_cast<char>(key));
      }
    } else {
      otherKey(key);
      PlaceCursor(entry);
    }
  }
}

long EntryValue(const NumberEntry& entry, long fallback) {
  if (entry.digits.empty()) return fallback;
  constexpr long kLargest = std::numeric_limits<long>::max();
  long value = 0;
  for (char digit : entry.digits) {
    int next = digit - '0';
    // Tests before multiplying, since signed overflow is undefined. If the largest value ends in
    // 7, a prefix of all its other digits accepts 7 but not 8.
    if (value > (kLargest - next) / 10) return kLargest;
    value = value * 10 + next;
  }
  return value;
}

int DecimalDigits(long value) {
  int digits = 1;
  while (value >= 10 || value <= -10) {
    value /= 10;
    ++digits;
  }
  return digits;
}
