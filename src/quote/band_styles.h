// Styles 4 to 6, behind WriteStylePhase: CheckerBoard, Window and Lines.
// Each writes whole lines only; another phase writes nothing.
#pragma once

#include "quote/style_set.h"

void WriteCheckerBoard(QuoteJob& job, StylePhase phase);
void WriteWindow(QuoteJob& job, StylePhase phase);
void WriteLines(QuoteJob& job, StylePhase phase);
