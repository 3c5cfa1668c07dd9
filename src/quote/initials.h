// The sender's initials and the quote prefix they go into ("%i> ").
#pragma once

#include <string>
#include <string_view>

// The first letter of the first and of the last word of sender, upper
// case; a word is a run of ASCII letters. "JOHN DOE #5" gives "JD", a
// one-word name one letter, a name without letters nothing.
std::string SenderInitials(std::string_view sender);
// As wide as any initials SenderInitials gives: two letters.
inline constexpr std::string_view kWidestInitials = "MW";
// prefix with "%i" replaced by initials and "%%" by "%"; any other "%"
// stays as it is.
std::string ExpandPrefix(std::string_view prefix, std::string_view initials);
