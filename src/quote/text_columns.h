// How many columns quoted text takes on the caller's screen: a color code
// (^C and "0"-"7") takes none, every other byte one. The initials styles
// measure their prefix and break their lines through these two alone.
#pragma once

#include <cstddef>
#include <string_view>

// The visible columns of text.
std::size_t ShownColumns(std::string_view text);
// The number of bytes of line that show as its first columns columns
// (more than line holds when line is shorter).
std::size_t WindowBytes(std::string_view line, std::size_t columns);
