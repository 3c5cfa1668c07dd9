/*
 * Moves the cursor, clears and sets colors by writing ANSI escape sequences to the console. The
 * color functions record what they send in consoleColors, and SetForeground uses that record to
 * decide which attributes to send again. Out-of-range positions and colors write nothing.
 */
#include "console/ansi.h"

#include <string>

#include "console/cp437.h"
#include "console/output.h"

ConsoleColorState consoleColors;

namespace {

// SGR color digit of each PC color 0-7 (blue and red swap places in ANSI).
constexpr char kAnsiDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

void WriteSequence(int n, char final) {
  ConsoleWrite("␛["_cp);
  ConsoleWriteNumber(n);
  ConsoleWrite(final);
}

// A count of 1 is left out, being the default: 1 sends ESC[C, 5 sends ESC[5C. Zero must not be
// sent, as terminals take it as 1.
void CursorMove(int n, char final) {
  if (n <= 0) return;
  if (n == 1) {
    ConsoleWrite("␛["_cp);
    ConsoleWrite(final);
  } else {
    WriteSequence(n, final);
  }
}

// kind is '3' for foreground or '4' for background. Only the low three bits count: 12 becomes 4,
// digit '1', so ESC[31m.
void WriteColor(char kind, int base) {
  const char sequence[] = {'\x1b', '[', kind, kAnsiDigit[base & 7], 'm'};
  ConsoleWrite(std::string_view(sequence, sizeof sequence));
}

}  // namespace

void ClearScreen() { ConsoleWrite("␛[2J"_cp); }

void ClearToEol() { ConsoleWrite("␛[K"_cp); }

// The sequence wants the row first: column 10, row 5 sends ESC[5;10H.
void MoveTo(int column, int row) {
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  ConsoleWrite("␛["_cp);
  ConsoleWriteNumber(row);
  ConsoleWrite(';');
  ConsoleWriteNumber(column);
  ConsoleWrite('H');
}

void CursorDown(int n) { CursorMove(n, 'B'); }
void CursorLeft(int n) { CursorMove(n, 'D'); }
void CursorRight(int n) { CursorMove(n, 'C'); }

void ResetColors() {
  ConsoleWrite("␛[0m"_cp);
  consoleColors = ConsoleColorState{};
}

void SetBackground(int color) {
  if (color < 0 || color > 7) return;
  WriteColor('4', color);
  consoleColors.backgroundColor = static_cast<std::uint8_t>(color);
}

// Takes 0-15, or 128-143 for the same colors blinking: 140 is blinking 12.
void SetForeground(int color) {
  bool blink = color >= 128 && color <= 143;
  if (!blink && (color < 0 || color > 15)) return;
  int base = blink ? color - 128 : color;
  bool bright = base >= 8;

  if (blink) {
    ConsoleWrite("␛[5m"_cp);
    consoleColors.blinkOn = true;
  } else if (consoleColors.blinkOn) {
    ConsoleWrite("␛[0m"_cp);
    consoleColors.blinkOn = false;
    // The reset ended bright too, so a bright color must send ESC[1m again below.
    consoleColors.brightOn = false;
    // The reset also dropped the background; a bright color keeps it.
    if (bright) SetBackground(consoleColors.backgroundColor);
  }

  if (bright) {
    if (!consoleColors.brightOn) {
      ConsoleWrite("␛[1m"_cp);
      consoleColors.brightOn = true;
    }
  } else {
    // Bright is ended by a full reset, so blink and background have to be sent again.
    ConsoleWrite("␛[0m"_cp);
    consoleColors.brightOn = false;
    if (consoleColors.blinkOn) ConsoleWrite("␛[5m"_cp);
    SetBackground(consoleColors.backgroundColor);
  }
  // Comes last, since a reset after it would drop the color.
  WriteColor('3', base);
}
