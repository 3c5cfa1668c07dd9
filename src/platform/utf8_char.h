// The one UTF-8 encoder: the code page 437 glyphs, the screens and the
// charset's letters all write characters through it.
#pragma once

#include <string>

// Appends code point c (up to U+10FFFF) to out as UTF-8.
void AppendUtf8Char(std::string& out, char32_t c);
