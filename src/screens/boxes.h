// The information and help boxes drawn over the menu.
#pragma once

#include "quote/quote_job.h"

void ShowInformation(const QuoteSession& session);
void ShowHelp(const QuoteSession& session);
