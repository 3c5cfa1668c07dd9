/*
 * Upper-cases by byte value, whatever the locale: 'a' (97) becomes 'A' (65).
 */
#include "platform/upper_case.h"

std::string UpperCase(std::string_view text) {
  std::string copy(text);
  for (char& c : copy) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return copy;
}
