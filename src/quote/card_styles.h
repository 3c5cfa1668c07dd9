// Styles 7, 8, A and B, behind WriteStylePhase: Index Card, File and the
// custom styles. Each writes whole lines only; another phase writes nothing.
#pragma once

#include "config/config.h"
#include "quote/style_set.h"

void WriteIndexCard(QuoteJob& job, StylePhase phase);
void WriteFileFolder(QuoteJob& job, StylePhase phase);
void WriteCustomStyle(QuoteJob& job, StylePhase phase, const CustomStyle& style);
