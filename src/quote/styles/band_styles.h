// The headers of styles 4 to 6, rows of the style table: CheckerBoard,
// Window and Lines.
#pragma once

struct QuoteJob;

void WriteCheckerBoardHeader(QuoteJob& job);
void WriteWindowHeader(QuoteJob& job);
void WriteLinesHeader(QuoteJob& job);
