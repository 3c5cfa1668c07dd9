// Small helpers for putting frame lines together from pieces.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// count copies of piece; nothing when count is zero or less.
std::string Repeat(long count, std::string_view piece);
std::string Join(std::initializer_list<std::string_view> pieces);
// The BBS color code for the color character c.
std::string ColorCode(char c);
