// Whether a character is a letter or a digit, by its Unicode category, for
// the rules that read a message's text: initials, quote prefixes, list
// markers, lines of symbols. A code page 437 byte counts as the character
// it shows.
#pragma once

// A letter: categories Lu, Ll, Lt, Lm and Lo.
bool IsLetter(char32_t c);
// A capital letter: categories Lu and Lt.
bool IsCapital(char32_t c);
// A letter, or a number of categories Nd, Nl and No.
bool IsLetterOrDigit(char32_t c);
