// Select Lines: the caller picks the range of body lines to quote.
#pragma once

#include "quote/quote_job.h"

void SelectLines(QuoteSession& session);
