// The ten quoting styles: one entry that has the chosen style write its
// header (phase 1), one body line (phase 2) or its footer (phase 3), each
// from its row of the style table (style_table.h).
#pragma once

#include "quote/styles/job.h"

enum StylePhase : int { kHeaderPhase = 1, kBodyPhase = 2, kFooterPhase = 3 };

// For job.chosenStyle ("1"-"8", "A", "B"); any other key, or any other
// phase, writes nothing.
void WriteStylePhase(QuoteJob& job, StylePhase phase);
