// The information and help boxes drawn over the menu; each waits for one
// key and then puts the menu back.
#pragma once

#include "quote/output/quote_job.h"

void ShowInformation(const QuoteSession& session);
void ShowHelp(const QuoteSession& session);
