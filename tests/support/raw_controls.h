// A plain reading of what must never reach a terminal or a reader of
// lines raw, the yardstick the end-to-end tests and the fuzz checks hold
// the program's escaped form against.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 character at text[at], or 0; spelt
// out from the table of well-formed byte sequences.
std::size_t ReferenceUtf8Length(std::string_view text, std::size_t at);

// The first thing in text that could act on a terminal or turn a line
// around, described, or "" when there is none: a byte below 32 that is
// not in allowed, DEL, a C1 control (a byte from 128 to 159 outside UTF-8,
// or in UTF-8), a bidi control, U+2028 or U+2029; with wholeUtf8, also any
// byte that is no part of a well-formed UTF-8 character.
std::string RawControlIn(std::string_view text, std::string_view allowed, bool wholeUtf8);
