// The style menu screen: title and bottom bars, the menu box with its
// status row, the prompt box, and the redraw that every screen shown over
// the menu ends with.
#pragma once

#include <string_view>

#include "quote/output/quote_job.h"

// Draws the whole menu; leaves the cursor at column 46 of row 19.
void DrawMenuScreen(const QuoteSession& session);

// Row 4 (the range) and the menu box, rows 5 to 14, with the run's custom
// style names. Clears nothing first.
void DrawMenuBox(const QuoteSession& session);
// Rows 17 to 20; ends at the terminal's default colors.
void DrawPromptBox();

// Clears columns 13 to 80 of firstRow..lastRow and redraws the menu with
// the marks of Preview Mode; the terminal must be at its default colors.
void RestoreMenu(const QuoteSession& session, int firstRow, int lastRow);

// The bottom bar (row 23) with another notice, for screens that borrow it,
// and with the menu's own notice again.
void DrawBarNotice(std::string_view notice);
void DrawMenuNotice();
