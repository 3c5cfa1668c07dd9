#include "screens/preview_pager.h"

#include <algorithm>
#include <string>

#include "charset/utf8.h"
#include "platform/ansi.h"
#include "platform/control_bytes.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/output.h"
#include "screens/menu.h"
#include "screens/screen_area.h"
#include "screens/unicode_text.h"

namespace {

unsigned char ReadPagerKey(PreviewPager& pager) {
  unsigned char key = GetKey();
  if (key == '\n' && pager.afterCr) key = GetKey();
  pager.afterCr = key == '\r';
  return key;
}

void StartScreenful(PreviewPager& pager) {
  ClearBetweenBars();
  pager.nextRow = kAreaFirstRow;
}

// Moves to the next row, after a key when the screen is full; false when
// the caller stopped the preview.
bool StartRow(PreviewPager& pager) {
  if (pager.stopped) return false;
  if (pager.nextRow == 0) {
    DrawBarNotice("Preview: what the quote will look like."_cp);
    StartScreenful(pager);
  } else if (pager.nextRow > kAreaLastRow) {
    DrawBarNotice("More follows: press a key to go on, or ESC to stop."_cp);
    if (ReadPagerKey(pager) == kEsc) {
      pager.stopped = true;
      return false;
    }
    DrawBarNotice("Preview: what the quote will look like."_cp);
    StartScreenful(pager);
  }
  MoveTo(1, pager.nextRow++);
  return true;
}

// A framed row whose characters take more columns on the screen than the
// quote gave them (a steering control shown as "?") gives that many blanks
// of its padding, the last run of blanks, so that its right frame stays in
// line with the others.
std::string_view GiveUpPadding(std::string_view line, std::string& fitted) {
  std::size_t extra = ExtraShownColumns(line);
  if (extra == 0) return line;
  std::size_t runEnd = line.find_last_of(' ');
  if (runEnd == std::string_view::npos) return line;
  std::size_t runStart = line.find_last_not_of(' ', runEnd);
  runStart = runStart == std::string_view::npos ? 0 : runStart + 1;
  std::size_t given = std::min(extra, runEnd + 1 - runStart);
  fitted.assign(line.substr(0, runEnd + 1 - given)).append(line.substr(runEnd + 1));
  return fitted;
}

}  // namespace

bool ShowPreviewLine(PreviewPager& pager, std::string_view line) {
  if (!StartRow(pager)) return false;
  if (!pager.wholeLines) {
    std::string fitted;
    if (pager.charset == Charset::kUtf8) line = GiveUpPadding(line, fitted);
    if (pager.frameColumns > kScreenColumns && ShownMessageColumns(line, pager.charset) > kScreenColumns) {
      WriteMessageText(line, pager.charset, kScreenColumns - 1, pager.color, ColorCodes::kChangesOnly);
      ConsoleWrite("»"_cp);
      return true;
    }
    WriteMessageText(line, pager.charset, kScreenColumns, pager.color, ColorCodes::kChangesOnly);
    return true;
  }
  std::string repaired;
  if (pager.charset == Charset::kUtf8) line = repaired = RepairUtf8(line);
  for (;;) {
    line.remove_prefix(WriteMessageRow(line, pager.charset, kScreenColumns, pager.color, ColorCodes::kChangesOnly));
    if (line.empty()) return true;
    if (!StartRow(pager)) return false;
  }
}

void FinishPreview(PreviewPager& pager) {
  if (pager.stopped) return;
  if (pager.nextRow == 0) StartScreenful(pager);
  DrawBarNotice("End of the preview: press a key to return to the menu."_cp);
  ReadPagerKey(pager);
}
