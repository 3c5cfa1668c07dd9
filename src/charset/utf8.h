// UTF-8 as the message charset: strict decoding (no overlong forms, no
// surrogates, nothing past U+10FFFF, no cut sequence), and the repair that
// turns any bytes into valid UTF-8 without losing one: a byte that is not
// part of a valid sequence stands for its code page 437 character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The byte at bytes[at] as a number, 0 to 255, for comparing with code
// ranges (a plain char is signed here).
inline unsigned char ByteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

struct Utf8Step {
  char32_t c = 0;
  int length = 1;  // bytes taken
  bool valid = false;
};

// The character that starts at bytes[at] (at < size). An invalid start
// takes one byte and gives its code page 437 character, valid false.
Utf8Step DecodeUtf8Step(std::string_view bytes, std::size_t at);

// True when every byte is below 128.
bool IsAscii(std::string_view bytes);

// bytes as valid UTF-8: valid sequences kept, every other byte replaced by
// its code page 437 character.
std::string RepairUtf8(std::string_view bytes);
// The same in place; returns false (and changes nothing) when bytes were
// valid already.
bool RepairUtf8InPlace(std::string& bytes);

// True when every byte of bytes is part of a valid sequence.
bool IsValidUtf8(std::string_view bytes);

// A line read in one charset, whole, as UTF-8: as it is when it is valid
// UTF-8, else as code page 437 from its first byte to its last (a line of
// the configuration is written in one charset or the other, and two of
// code page 437's frame bytes may happen to make a UTF-8 character).
std::string WholeLineAsUtf8(std::string_view line);

// Code page 437 bytes as UTF-8: each byte from 128 up becomes its Unicode
// character; bytes below 128 (controls and color codes) stay as they are.
std::string Cp437ToUtf8(std::string_view bytes);
