#include "screens/sample_color.h"

#include "platform/ansi.h"

void ApplySampleColor(char digit) {
  // Foreground per digit "1" to "7"; -1 leaves the foreground alone.
  static constexpr int kForeground[8] = {-1, 11, 14, 5, 15, 2, 140, 9};
  int index = digit - '0';
  bool known = index >= 1 && index <= 7;
  if (known) SetForeground(kForeground[index]);
  SetBackground(known && index == 4 ? 1 : 0);
}

void NextColorDigit(char& digit) {
  // Compared before the step so that byte 255 cannot wrap round to 0.
  unsigned char code = static_cast<unsigned char>(digit);
  digit = code >= '7' ? '0' : static_cast<char>(code + 1);
}
