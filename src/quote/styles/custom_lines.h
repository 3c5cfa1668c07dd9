// The header and footer lines of the custom styles A and B: lines 3/4 and
// 6/7 of the configuration as typed, or the header and footer settings
// with the message's facts in their placeholders.
#pragma once

#include <string>
#include <string_view>

struct QuoteJob;
struct CustomStyle;

enum class CustomLine { kHeader, kFooter };

// The line of style (the job's custom style) that which names, as the
// quote holds it; a setting whose every placeholder came out empty gives
// no line (left out is true).
std::string CustomLineOf(const QuoteJob& job, const CustomStyle& style, CustomLine which, bool& leftOut);
// Writes the job's custom style's line, unless it is left out.
void WriteCustomLine(QuoteJob& job, CustomLine which);
