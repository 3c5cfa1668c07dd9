// ASCII upper case, for the command line's switches ("/c" is "/C").
#pragma once

#include <string>
#include <string_view>

// Copy of text with a to z turned into A to Z; every other byte unchanged.
std::string UpperCase(std::string_view text);
