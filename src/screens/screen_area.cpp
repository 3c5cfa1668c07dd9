#include "screens/screen_area.h"

#include "platform/ansi.h"
#include "screens/menu.h"

void ClearBetweenBars() {
  ResetColors();
  for (int row = kAreaFirstRow; row <= kAreaLastRow; ++row) {
    MoveTo(1, row);
    ClearToEol();
  }
}

void ReturnToMenu(const QuoteSession& session) {
  // RestoreMenu clears only from column 13; the borrowed area may have
  // used the columns before it, and a screen may have borrowed the bar.
  ClearBetweenBars();
  DrawMenuNotice();
  ResetColors();
  RestoreMenu(session, kAreaFirstRow, kAreaLastRow);
}
