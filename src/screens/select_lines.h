// Select Lines: the caller picks the range of body lines to quote.
#pragma once

#include <string>
#include <vector>

#include "quote/quote_job.h"

// The whole command: shows the message's body lines, asks for the range,
// puts the menu back and re-opens the message at its first line.
void SelectLines(QuoteSession& session);

// The dialogue over body lines already read, drawn between the bars.
// Changes range only when both lines were given; ESC leaves it as it was.
void ChooseLineRange(const std::vector<std::string>& lines, LineRange& range);
