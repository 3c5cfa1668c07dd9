// The writers behind WriteStylePhase, one per style. Each writes whole
// lines only; a phase other than 1 to 3 writes nothing.
#pragma once

#include "config/config.h"
#include "quote/quote_state.h"

void WriteComputerPaper(QuoteJob& job, int phase);
void WritePlainBox(QuoteJob& job, int phase);
void WriteBox(QuoteJob& job, int phase);
void WriteCheckerBoard(QuoteJob& job, int phase);
void WriteWindow(QuoteJob& job, int phase);
void WriteLines(QuoteJob& job, int phase);
void WriteIndexCard(QuoteJob& job, int phase);
void WriteFileFolder(QuoteJob& job, int phase);
void WriteCustomStyle(QuoteJob& job, int phase, const CustomStyle& style);
