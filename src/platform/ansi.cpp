/*
 * Turns cursor, clearing and color calls into escape sequences for ConsoleWrite, dropping moves
 * and colors that are out of range. The color calls also read and update consoleColors, which
 * tells them whether bold or blink is already on and which background to send again after ESC[0m
 * has cleared everything.
 */
#include "platform/ansi.h"

#include <string>

#include "platform/cp437.h"
#include "platform/output.h"

ConsoleColorState consoleColors;

namespace {

// SGR color digit of each PC color 0-7 (blue and red swap places in ANSI).
constexpr char kAnsiDigit[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};

// Each operation builds its bytes first and writes them in one call, so a
// terminal never receives half a sequence.
void AppendSequence(std::string& out, int n, char final) {
  out += "␛["_cp;
  out += std::to_string(n);
  out += final;
}

void CursorMove(int n, char final) {
  if (n <= 0) return;
  std::string out;
  // A move by one leaves the number out, as the terminal takes 1 by default.
  if (n == 1) {
    out += "␛["_cp;
    out += final;
  } else {
    AppendSequence(out, n, final);
  }
  ConsoleWrite(out);
}

void AppendColor(std::string& out, char kind, int base) {
  // The mask takes the brightness off: 12 & 7 is 4, whose digit is '1', red.
  const char sequence[] = {'\x1b', '[', kind, kAnsiDigit[base & 7], 'm'};
  out.append(sequence, sizeof sequence);
}

void AppendBackground(std::string& out, int color) {
  AppendColor(out, '4', color);
  consoleColors.backgroundColor = static_cast<std::uint8_t>(color);
}

}  // namespace

void ClearScreen() { ConsoleWrite("␛[2J"_cp); }

void ClearToEol() { ConsoleWrite("␛[K"_cp); }

void MoveTo(int column, int row) {
  if (column < 1 || column > 80 || row < 1 || row > 25) return;
  std::string out;
  out += "␛["_cp;
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
  ConsoleWrite(out);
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
  std::string out;
  AppendBackground(out, color);
  ConsoleWrite(out);
}

void SetForeground(int color) {
  bool blink = color >= 128 && color <= 143;
  if (!blink && (color < 0 || color > 15)) return;
  int base = blink ? color - 128 : color;
  bool bright = base >= 8;
  std::string out;

  if (blink) {
    out += "␛[5m"_cp;
    consoleColors.blinkOn = true;
  } else if (consoleColors.blinkOn) {
    out += "␛[0m"_cp;
    consoleColors.blinkOn = false;
    // Without this, color 12 after 140 would find bold marked as on and leave out the ESC[1m it
    // needs after the reset.
    consoleColors.brightOn = false;
    // The reset also dropped the background; a bright color keeps it.
    if (bright) AppendBackground(out, consoleColors.backgroundColor);
  }

  if (bright) {
    if (!consoleColors.brightOn) {
      out += "␛[1m"_cp;
      consoleColors.brightOn = true;
    }
  } else {
    // Bold is ended by a full reset, which also ends blink and drops the background, so both are
    // sent again before the color. It is sent even when bold was off.
    out += "␛[0m"_cp;
    consoleColors.brightOn = false;
    if (consoleColors.blinkOn) out += "␛[5m"_cp;
    AppendBackground(out, consoleColors.backgroundColor);
  }
  AppendColor(out, '3', base);
  ConsoleWrite(out);
}
