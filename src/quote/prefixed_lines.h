// The lines of an initials style's body: which message lines are blank or
// already quoted, and how each kind is written.
#pragma once

#include <cstddef>
#include <string_view>

#include "quote/job.h"

// Empty, or blanks only.
bool IsBlankLine(std::string_view line);
// After any color codes, at most one blank, up to three ASCII letters and
// one or more ">", then a blank or the line's end (" AB> text", ">> x").
// Returns the position just after the last ">", or 0 when not quoted.
std::size_t QuoteMarkEnd(std::string_view line);

// prefix + text without its trailing blanks; text of blanks alone writes
// nothing, so no line of the prefix alone is ever written.
void WritePrefixedText(QuoteJob& job, std::string_view text);
// An already quoted line with one ">" more after its own (markEnd from
// QuoteMarkEnd), without the prefix and without trailing blanks.
void WriteRequotedLine(QuoteJob& job, std::string_view line, std::size_t markEnd);
// A paragraph gap: an empty line.
void WriteEmptyQuoteLine(QuoteJob& job);
