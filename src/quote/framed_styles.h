// The headers of styles 1 to 3, rows of the style table: Computer Paper,
// Plain Box and Box, whose tops carry the sender and the recipient or the
// date.
#pragma once

struct QuoteJob;

void WriteComputerPaperHeader(QuoteJob& job);
void WritePlainBoxHeader(QuoteJob& job);
void WriteBoxHeader(QuoteJob& job);
