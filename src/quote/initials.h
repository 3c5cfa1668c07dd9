// The sender's initials and the quote prefix they go into ("%i> ").
#pragma once

#include <string>
#include <string_view>

// The first letter of the first and of the last blank-separated word of
// sender that holds a letter, upper case (initial_letter.h says what a
// letter is, in code page 437 or, with --charset=utf-8, in UTF-8).
// "JOHN DOE #5" gives "JD", "(Dave)" "D", a one-word name one letter, a
// name without letters nothing.
std::string SenderInitials(std::string_view sender);
// As wide as any initials SenderInitials gives: two letters.
inline constexpr std::string_view kWidestInitials = "MW";
// prefix with "%i" replaced by initials and "%%" by "%"; any other "%"
// stays as it is.
std::string ExpandPrefix(std::string_view prefix, std::string_view initials);
