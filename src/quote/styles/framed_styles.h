// The headers of styles 1 to 3, rows of the style table: Computer Paper,
// Plain Box and Box, whose tops carry the sender and the recipient or the
// date.
#pragma once

struct QuoteJob;

// The columns Plain Box's top leaves both names in a frame of
// frameColumns, with one column of rule between them.
long PlainBoxNamesRoom(long frameColumns);

void WriteComputerPaperHeader(QuoteJob& job);
void WritePlainBoxHeader(QuoteJob& job);
void WriteBoxHeader(QuoteJob& job);
