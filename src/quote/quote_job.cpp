#include "quote/quote_job.h"

#include "quote/templates.h"

void BuildStyleTemplates() {}
void RunQuoteJob(QuoteSession&, const PreviewLineFn&) {}
void ReopenMessage(QuoteSession&) {}
