/*
 * Scans text once from left to right, taking "%" and its following character as a pair. Both
 * functions accept the same pairs, so what one leaves as typed the other reports.
 */
#include "config/placeholders.h"

ExpandedText ExpandPlaceholders(std::string_view text, std::string_view letters, const std::string_view* values) {
  ExpandedText expanded;
  bool anyPlaceholder = false;
  bool anyValue = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t letter = i + 1 < text.size() ? letters.find(text[i + 1]) : std::string_view::npos;
    if (text[i] != '%' || (letter == std::string_view::npos && (i + 1 >= text.size() || text[i + 1] != '%'))) {
      expanded.text += text[i];
      continue;
    }
    // "%%" yields a non-empty value, so it keeps allEmpty false; "Re: %t" with an empty t sets it
    // despite the plain text.
    std::string_view value = letter == std::string_view::npos ? std::string_view("%") : values[letter];
    anyPlaceholder = true;
    anyValue = anyValue || !value.empty();
    expanded.text += value;
    ++i;
  }
  expanded.allEmpty = anyPlaceholder && !anyValue;
  return expanded;
}

std::size_t FindUnknownPlaceholder(std::string_view text, std::string_view letters) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 >= text.size()) return i;
    if (text[i + 1] != '%' && letters.find(text[i + 1]) == std::string_view::npos) return i;
    // Steps over the pair's second character: "%%%q" gives 2, not 1.
    ++i;
  }
  return std::string_view::npos;
}
