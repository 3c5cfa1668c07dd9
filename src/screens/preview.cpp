#include "screens/preview.h"

#include "config/config.h"
#include "platform/ansi.h"
#include "quote/styles/style_table.h"
#include "screens/menu.h"
#include "screens/preview_pager.h"
#include "screens/screen_area.h"

namespace {

// The marks of Preview Mode sit on rows 12 and 18; redrawing from there
// is enough to put them on or take them off.
void RedrawMarks(const QuoteSession& session) {
  ResetColors();
  RestoreMenu(session, 12, 18);
}

}  // namespace

void StartPreview(QuoteSession& session) {
  if (session.previewMode) return;  // P again changes nothing; ESC leaves
  session.previewMode = true;
  RedrawMarks(session);
}

void RunPreview(QuoteSession& session) {
  PreviewPager pager;
  pager.wholeLines =
      IsPrefixedStyle(session.run->config, session.chosenStyle);  // its lines may be wider than the screen
  pager.charset = session.run->options.charset;
  const BuiltStyle* style = BuiltStyleOf(session.run->styles, session.chosenStyle);
  if (style != nullptr) pager.frameColumns = style->widest;
  RunQuoteJob(session, [&pager](std::string_view line) { return ShowPreviewLine(pager, line); });
  FinishPreview(pager);
  ReturnToMenu(session);
  ReopenMessage(session);
}

void EndPreview(QuoteSession& session) {
  session.previewMode = false;
  RedrawMarks(session);
}
