// The writers behind WriteStylePhase, one per style. Each writes whole
// lines only; a phase other than 1 to 3 writes nothing.
#pragma once

#include "config/config.h"
#include "quote/style_set.h"

void WriteComputerPaper(QuoteJob& job, StylePhase phase);
void WritePlainBox(QuoteJob& job, StylePhase phase);
void WriteBox(QuoteJob& job, StylePhase phase);
void WriteCheckerBoard(QuoteJob& job, StylePhase phase);
void WriteWindow(QuoteJob& job, StylePhase phase);
void WriteLines(QuoteJob& job, StylePhase phase);
void WriteIndexCard(QuoteJob& job, StylePhase phase);
void WriteFileFolder(QuoteJob& job, StylePhase phase);
void WriteCustomStyle(QuoteJob& job, StylePhase phase, const CustomStyle& style);
