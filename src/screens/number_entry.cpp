#include "screens/number_entry.h"

#include "console/ansi.h"
#include "console/keys.h"
#include "console/output.h"

namespace {

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDelete = 127;
constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kEsc = 27;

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
    bool lfOfCrLf = key == kLf && entry.afterCr;
    entry.afterCr = key == kCr;
    if (lfOfCrLf) continue;
    if (key == kCr || key == kLf) return EntryEnd::kEnter;
    if (key == kEsc) return EntryEnd::kCancel;
    if (key == kBackspace || key == kDelete) {
      EraseLastDigit(entry);
    } else if (key >= '0' && key <= '9') {
      if (entry.digits.size() < kMaxEntryDigits) {
        entry.digits += static_cast<char>(key);
        ConsoleWrite(static_cast<char>(key));
      }
    } else {
      otherKey(key);
      PlaceCursor(entry);
    }
  }
}

int EntryValue(const NumberEntry& entry, int fallback) {
  if (entry.digits.empty()) return fallback;
  int value = 0;
  for (char digit : entry.digits) value = value * 10 + (digit - '0');
  return value;
}
