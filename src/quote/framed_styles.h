// Styles 1 to 3, behind WriteStylePhase: Computer Paper, Plain Box and
// Box. Each writes whole lines only; another phase writes nothing.
#pragma once

#include "quote/style_set.h"

void WriteComputerPaper(QuoteJob& job, StylePhase phase);
void WritePlainBox(QuoteJob& job, StylePhase phase);
void WriteBox(QuoteJob& job, StylePhase phase);
