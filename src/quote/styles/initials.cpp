/*
 * Picks up to two letters from a sender's words and sets them into a quote prefix.
 */
#include "quote/styles/initials.h"

#include <utility>

#include "charset/initial_letter.h"
#include "config/placeholders.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string SenderInitials(std::string_view sender, Charset charset) {
  bool utf8 = charset == Charset::kUtf8;
  std::string first;
  std::string last;
  for (std::size_t at = 0; at < sender.size();) {
    std::size_t end = at;
    while (end < sender.size() && !IsBlank(sender[end])) ++end;
    std::string_view word = sender.substr(at, end - at);
    std::string initial = utf8 ? Utf8Initial(word) : Cp437Initial(word);
    // The first letter found stays; each later one replaces last, so "anna maria lee" gives A,
    // then M, then L, and ends as "AL".
    if (!initial.empty()) (first.empty() ? first : last) = std::move(initial);
    at = end + 1;
  }
  return first + last;
}

std::string ExpandPrefix(std::string_view prefix, std::string_view initials) {
  return ExpandPlaceholders(prefix, "i", &initials).text;
}
