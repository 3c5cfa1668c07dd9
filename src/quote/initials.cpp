/*
 * Picks a sender's initials by ASCII letters, with any other byte ending a word, and fills them
 * into the quote prefix in a single pass.
 */
#include "quote/initials.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string SenderInitials(std::string_view sender) {
  char first = 0;
  char last = 0;
  bool inWord = false;
  for (char c : sender) {
    bool letter = IsAsciiLetter(c);
    if (letter && !inWord) {
      if (first == 0) {
        first = c;
      } else {
        // Overwritten by each later word, so "ann lee fox" ends with 'f' and gives "AF".
        last = c;
      }
    }
    inWord = letter;
  }
  std::string initials;
  if (first != 0) initials += UpperAscii(first);
  if (last != 0) initials += UpperAscii(last);
  return initials;
}

std::string ExpandPrefix(std::string_view prefix, std::string_view initials) {
  std::string expanded;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Both characters are consumed together, so "%%i" gives "%i" and not the initials. A "%" at
    // the very end has no partner and is copied.
    if (prefix[i] == '%' && i + 1 < prefix.size() && (prefix[i + 1] == 'i' || prefix[i + 1] == '%')) {
      if (prefix[++i] == 'i') {
        expanded += initials;
      } else {
        expanded += '%';
      }
      continue;
    }
    expanded += prefix[i];
  }
  return expanded;
}
