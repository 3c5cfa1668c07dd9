// The one escaped form of bytes the program was given, wherever a person
// reads them: the run log's fields and what the sysop's terminal is shown
// of them (the --check-config report, the error line of a bad option),
// which some hosts copy onto the caller's connection.
//
// "\xHH" (two upper-case hex digits) stands for each byte of
// - a control: a byte below 32, byte 127, a UTF-8 C1 control (C2 80 to
//   C2 9F);
// - a character that turns the text around or breaks its line: the bidi
//   controls U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069,
//   and U+2028, U+2029;
// - a byte that is not part of a well-formed UTF-8 character (no overlong
//   form, no surrogate, nothing past U+10FFFF): from 128 to 159 always
//   (8-bit C1 controls); from 160 up on the terminal, whose text is UTF-8,
//   while the log keeps them (code page 437 letters stay readable there).
// The log writes a backslash as "\\", so that a field reads back; the
// terminal shows it as it is. Every other byte is written as it is.
//
// The sysop's terminal is taken to speak UTF-8, as a Linux terminal does
// (the program sets no locale, and --screen-charset is the callers'
// screens'): cp437term and the guide's iconv line assume the same.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class EscapeForm { kLog, kTerminal };

// The escaped form of the character or byte at bytes[at] into unit;
// returns how many bytes of bytes it took. quoted: '"' becomes "\x22"
// too (the log's parameters in double quotes).
std::size_t NextEscapedUnit(std::string_view bytes, std::size_t at, EscapeForm form, bool quoted, std::string& unit);

// Text read as UTF-8 in the terminal's form. Text read as code page 437
// is the caller's to convert first (Cp437ToUtf8): here its bytes from 128
// up are no UTF-8 and would be escaped, not shown as its letters.
std::string TerminalEscaped(std::string_view utf8);
