// ANSI screen operations: cursor, clearing and the PC text-mode colors.
//
// Each operation writes fixed, byte-exact sequences through ConsoleWrite.
// The color operations keep a little state so that bold and blink are sent
// only when they change and the background survives a full reset.
#pragma once

#include <cstdint>

void ClearScreen();                // ESC[2J
void ClearToEol();                 // ESC[K
void MoveTo(int column, int row);  // nothing outside 80x25
void CursorDown(int n);
void CursorLeft(int n);
void CursorRight(int n);
void ResetColors();             // ESC[0m, state to start
void SetForeground(int color);  // 0-15, +128 to blink
void SetBackground(int color);  // 0-7

// What the color operations themselves have sent. Literal sequences that
// screens write through ConsoleWrite are not tracked.
struct ConsoleColorState {
  std::uint8_t backgroundColor = 0;
  bool brightOn = false;
  bool blinkOn = false;
};
extern ConsoleColorState consoleColors;
