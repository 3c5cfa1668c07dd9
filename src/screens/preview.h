// Preview Mode: the quote shown on the screen instead of written.
#pragma once

#include "quote/output/quote_job.h"

void StartPreview(QuoteSession& session);  // P: turns previewMode on
void RunPreview(QuoteSession& session);    // a style key while it is on
void EndPreview(QuoteSession& session);    // ESC while it is on
