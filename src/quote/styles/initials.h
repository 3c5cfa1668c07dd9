// The sender's initials and the quote prefix they go into ("%i> ").
#pragma once

#include <string>
#include <string_view>

#include "options/program_options.h"

// The first letter of the first and of the last blank-separated word of
// sender that holds a letter, upper case (initial_letter.h says what a
// letter is, in code page 437 or in UTF-8).
// "JOHN DOE #5" gives "JD", "(Dave)" "D", a one-word name one letter, a
// name without letters nothing.
std::string SenderInitials(std::string_view sender, Charset charset);
// As wide as any initials SenderInitials gives: two letters, each of two
// columns in UTF-8 (a CJK letter).
inline constexpr std::string_view kWidestInitials = "MW";
inline constexpr std::string_view kWidestUtf8Initials = "\u5c71\u592a";
// prefix with "%i" replaced by initials and "%%" by "%"; any other "%"
// stays as it is.
std::string ExpandPrefix(std::string_view prefix, std::string_view initials);
