// The initial a word gives a name: its first letter, upper case by the
// simple case mapping. In code page 437 a letter is an ASCII letter or one
// of the code page's (bytes 128 to 154, 159 to 167, 224 to 235, 237, 238),
// upper-cased only where the upper-case letter has a byte; in UTF-8 it is
// a Unicode letter with the rest of its grapheme cluster, in NFC. A letter
// of a script without case stays as it is.
#pragma once

#include <string>
#include <string_view>

// The initial of word (code page 437 bytes), or "" when it holds no letter.
std::string Cp437Initial(std::string_view word);
// The same for a word in valid UTF-8.
std::string Utf8Initial(std::string_view word);
