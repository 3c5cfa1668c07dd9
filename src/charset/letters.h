// Whether a character is a letter or a digit, for the rules that read a
// message's text (quote prefixes, list markers, lines of symbols). Outside
// ASCII a character counts as a letter unless it lies in a block of
// punctuation, symbols, box drawing or pictographs: a message's words are
// far more often in an alphabet the table below does not list than in a
// symbol block it misses.
#pragma once

bool IsLetter(char32_t c);
bool IsLetterOrDigit(char32_t c);
