// CheckerBoard, Window and Lines. Window and Lines grow their title rule a
// character at a time until the line reaches a fixed byte length, so a
// name holding color codes gets a shorter visible rule.
#include "quote/band_styles.h"

#include <algorithm>

#include "config/config.h"
#include "platform/cp437.h"
#include "quote/templates.h"
#include "quote/text_pieces.h"

namespace {

constexpr std::size_t kWindowTitleBytes = 80;
constexpr std::size_t kLinesTitleBytes = 75;

// Inserts before text[index]; past the end (npos included) appends.
void InsertPiece(std::string& text, std::size_t index, const std::string& piece) {
  text.insert(std::min(index, text.size()), piece);
}

std::string WindowTitle(const QuoteJob& job) {
  const StyleTemplates& t = styleTemplates;
  std::string title = Join({t.windowTitle, FramePiece(ColorCode(colorSet.headerColor)), " ", job.header.fromName,
                            " ", FramePiece(ColorCode(colorSet.frameColor)), t.windowTitleEnd});
  const std::string rule = FramePiece("═"_cp);
  const std::string button = FramePiece("[ ]══╗"_cp);
  while (FrameLength(title) < kWindowTitleBytes) {
    InsertPiece(title, t.windowTitle.size(), rule);  // right after the "]" behind the "■"
    if (FrameLength(title) < kWindowTitleBytes) InsertPiece(title, title.find(button), rule);
  }
  return title;
}

std::string LinesTitle(const QuoteJob& job) {
  std::string frame = FramePiece(ColorCode(colorSet.frameColor));
  std::string title =
      Join({frame, FramePiece(ColorCode(colorSet.headerColor)), " ", job.header.fromName, " ", frame});
  const std::string rule = FramePiece("─"_cp);
  while (FrameLength(title) < kLinesTitleBytes) {
    InsertPiece(title, frame.size(), rule);  // right after the first color code
    if (FrameLength(title) < kLinesTitleBytes) title.append(rule);
  }
  title.append("␃0"_cp);
  return title;
}

}  // namespace

void WriteCheckerBoard(QuoteJob& job, StylePhase phase) {
  const StyleTemplates& t = styleTemplates;
  if (phase == kHeaderPhase) {
    WriteQuoteLine(job, {t.checkerTop});
  } else if (phase == kBodyPhase) {
    WriteQuoteLine(job, {t.checkerLeft, " ", TextView(job.bodyLine), " ", t.checkerRight});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {t.checkerBottom});
    WriteQuoteLine(job, {t.checkerShadow});
  }
}

void WriteWindow(QuoteJob& job, StylePhase phase) {
  const StyleTemplates& t = styleTemplates;
  if (phase == kHeaderPhase) {
    WriteQuoteLine(job, {WindowTitle(job)});
  } else if (phase == kBodyPhase) {
    WriteQuoteLine(job, {t.windowLeft, TextView(job.bodyLine), t.windowRight});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {t.windowBottom});
    WriteQuoteLine(job, {t.shadow67});
  }
}

void WriteLines(QuoteJob& job, StylePhase phase) {
  if (phase == kHeaderPhase) {
    WriteQuoteLine(job, {LinesTitle(job)});
  } else if (phase == kBodyPhase) {
    WriteQuoteLine(job, {TextView(job.bodyLine)});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {styleTemplates.linesBottom});
  }
}
