// Standard output as raw bytes.
//
// On a terminal every call's bytes are written before it returns. On a pipe
// or socket (a BBS passing the screen on) output is collected and written
// before every key read and at the end; on a regular file only when the
// buffer fills and at the end. A failed write ends the program with
// run-time error 101 (or the device error of the failure).
#pragma once

#include <string>
#include <string_view>

void ConsoleWrite(std::string_view text);
void ConsoleWrite(char byte);
void ConsoleWriteNumber(long value);  // decimal, "-" when negative

// --screen-charset=utf-8: from now on every byte from 128 up that is
// written is sent as the UTF-8 of its code page 437 character.
void ConsoleUseUtf8(bool on);
bool ConsoleUsesUtf8();
// Text already in UTF-8, sent as it is: for a screen that uses UTF-8, and
// for the sysop's reports, which are UTF-8 whatever the screens' charset.
void ConsoleWriteUtf8(std::string_view utf8);
// Code page 437 text whose glyphs below byte 32 are meant (the arrows
// "▲▼" are bytes 30 and 31): on a UTF-8 screen those go as their
// characters too, where ConsoleWrite leaves them control bytes.
void ConsoleWriteGlyphs(std::string_view text);

// Hands everything collected so far to standard output.
void ConsoleFlush();
// Called before a key read: flushes unless standard output is a plain file.
void ConsoleFlushBeforeKey();
// From now on writes nothing more; what is collected is still written by
// the final flush unless dropCollected is set (standard output has failed).
void ConsoleSilence(bool dropCollected = false);

// Test seam: while capturing, output goes to *sink instead of fd 1.
void ConsoleCaptureBegin(std::string* sink);
void ConsoleCaptureEnd();
