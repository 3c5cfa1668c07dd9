// The headers of styles 7, 8, A and B, rows of the style table: Index
// Card, File, and the custom styles' header line from the configuration.
#pragma once

struct QuoteJob;

void WriteIndexCardHeader(QuoteJob& job);
void WriteFileFolderHeader(QuoteJob& job);
void WriteCustomHeader(QuoteJob& job);
