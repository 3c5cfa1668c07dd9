// Select Lines: the caller picks the range of body lines to quote.
#pragma once

#include "quote/output/quote_job.h"
#include "screens/body_lines.h"

// The whole command: shows the message's body lines, asks for the range,
// puts the menu back and re-opens the message at its first line.
void SelectLines(QuoteSession& session);

// The dialogue over the body lines of source, drawn between the bars; it
// reads only the page it shows. Changes range only when both lines were
// given; ESC leaves it as it was.
void ChooseLineRange(const BodyLineSource& source, LineRange& range);
