// The style menu screen.
#pragma once

#include "quote/quote_job.h"

// Draws the whole menu; leaves the cursor at column 46 of row 19.
void DrawMenuScreen(const QuoteSession& session);
