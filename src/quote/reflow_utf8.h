// The re-flow for UTF-8 messages (--charset=utf-8): the rules of reflow.h,
// with columns counted where those count bytes. A grapheme cluster takes
// the columns columns.h gives it (an ASCII byte one, so a color code still
// takes two bytes' worth and widens the window by as much), no break falls
// inside a cluster, a cluster that would cross the window's end starts the
// next line, and lines are padded to 64 columns. The text is valid UTF-8 throughout.
// reflow_in_place.h runs the same rules in one pass for a quote file.
#pragma once

#include <cstddef>
#include <string_view>

#include "quote/job.h"
#include "quote/reflow.h"

// FindLineBreak for UTF-8 text: a blank that begins a grapheme cluster
// (a blank with combining marks on it) is no place to break.
LineBreak FindLineBreakUtf8(std::string_view line, std::size_t breakPos);
// Twice the number of color codes whose ^C lies in the window of line.
std::size_t CountColorAllowanceUtf8(std::string_view line);
void ReflowLineUtf8(QuoteJob& job, TextBuffer& line, TextBuffer& carry);

// Reads one message line (repairing it into valid UTF-8) and hands one to
// three finished lines to the style.
void QuoteMessageLineUtf8(QuoteJob& job);
void FlushCarryUtf8(QuoteJob& job);
void WriteCarriedTextUtf8(QuoteJob& job);
