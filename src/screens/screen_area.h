// The area between the menu's two bars (rows 2 to 22), which Select Lines
// and the preview borrow, and the way back to the menu from there.
#pragma once

#include "quote/output/quote_job.h"

// The screen is 80 columns wide, 25 rows high.
constexpr int kScreenColumns = 80;
constexpr int kAreaFirstRow = 2;
constexpr int kAreaLastRow = 22;

// Clears rows 2 to 22 across all kScreenColumns columns, at the default colors.
void ClearBetweenBars();

// Puts the screen back as the menu left it: the area cleared, the bottom
// bar's notice, the menu with its range and marks; cursor at 46,19.
void ReturnToMenu(const QuoteSession& session);
