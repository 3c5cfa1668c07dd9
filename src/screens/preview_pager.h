// Shows the lines of a preview between the bars, a screenful at a time,
// with the bottom bar telling the caller which key does what.
#pragma once

#include <string_view>

#include "screens/message_text.h"

struct PreviewPager {
  int nextRow = 0;          // 0: nothing shown yet
  bool stopped = false;     // ESC: the rest of the quote is dropped
  bool afterCr = false;     // the LF of a CR LF does not turn another page
  bool wholeLines = false;  // a line wider than the screen goes on on the next row
  // Otherwise: the widest line of the style's frame; past the screen, a
  // line cut at its edge shows "»" in its last column.
  long frameColumns = 0;
  Charset charset = Charset::kCp437;  // the quote's
  TextColor color;
};

// Shows one quote line (without its CR LF); waits for a key first when the
// screen is full. False once the caller has stopped the preview (ESC).
bool ShowPreviewLine(PreviewPager& pager, std::string_view line);

// After the last line: waits for one key unless the caller stopped.
void FinishPreview(PreviewPager& pager);
