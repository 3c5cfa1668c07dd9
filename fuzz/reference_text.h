// A second, deliberately plain reading of the BBS text rules, used as the
// yardstick the fuzz checks hold the real readers against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct ReferenceText {
  std::string_view bytes;  // already cut at the first byte 26
  std::size_t pos = 0;
};

// Byte 26 ends the text wherever it stands.
ReferenceText ReferenceTextOn(std::string_view bytes);
bool ReferenceAtEnd(const ReferenceText& text);
// Up to the next CR (a CR LF counts as one line end); empty at the end.
std::string ReferenceReadLine(ReferenceText& text);
// The next byte; 26 at the end.
char ReferenceReadByte(ReferenceText& text);

// bytes with every control byte, DEL and high byte written as \xNN, so a
// failure message stays one readable line.
std::string EscapedBytes(std::string_view bytes);
