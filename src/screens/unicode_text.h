// UTF-8 text (--charset=utf-8) on the screen: as it is on a UTF-8 screen;
// on a code page 437 screen each character as its code page 437 byte, or
// one "?" for each column it takes where the code page has none (so the
// columns still add up, and a mark of no width shows as nothing).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends the character c, whose UTF-8 is utf8 and which takes columns
// columns, as the screen is to receive it.
void AppendShownCharacter(std::string& out, std::string_view utf8, char32_t c, std::size_t columns);
// Writes what AppendShownCharacter put together.
void WriteShownText(std::string_view shown);
