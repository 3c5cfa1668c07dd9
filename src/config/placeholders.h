// Placeholders in the lines a sysop types into CITEMAKR.CFG: "%" and a
// letter stands for one of the message's facts, "%%" for a percent sign,
// and any other "%" stays as typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The letters a custom style's header and footer lines understand.
inline constexpr std::string_view kHeaderPlaceholders = "fFtdi";

struct ExpandedText {
  std::string text;
  bool allEmpty = false;  // it held a placeholder and every one came out empty
};

// text with each "%" and one of letters replaced by the value at the same
// index of values (as many as letters), and "%%" by "%".
ExpandedText ExpandPlaceholders(std::string_view text, std::string_view letters, const std::string_view* values);
// Where the first "%" of text that is neither "%%" nor "%" and one of
// letters stands; npos when there is none.
std::size_t FindUnknownPlaceholder(std::string_view text, std::string_view letters);
