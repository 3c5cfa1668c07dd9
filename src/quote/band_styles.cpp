// CheckerBoard, Window and Lines. Window and Lines grow their title rule a
// character at a time until the line reaches a fixed byte length, so a
// name holding color codes gets a shorter visible rule.
#include "quote/band_styles.h"

#include <algorithm>

#include "config/config.h"
#include "platform/cp437.h"
#include "quote/frame_widths.h"
#include "quote/templates.h"
#include "quote/text_pieces.h"

namespace {

// Inserts before text[index]; past the end (npos included) appends.
void InsertPiece(std::string& text, std::size_t index, const std::string& piece) {
  text.insert(std::min(index, text.size()), piece);
}

// The rule grows at two places in turn, left first: a title three characters short gets two on the
// left and one on the right. A title already at kWindowTitleBytes or longer stays as it is and is
// not cut.
std::string WindowTitle(const QuoteJob& job) {
  const StyleTemplates& t = job.run->templates;
  std::string title =
      Join({t.windowTitle, FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset), " ", job.header.fromName, " ",
            FramePiece(ColorCode(job.run->config.colors.frameColor), job.charset), t.windowTitleEnd});
  const std::string rule = FramePiece("═"_cp, job.charset);
  const std::string button = FramePiece("[ ]══╗"_cp, job.charset);
  while (FrameLength(title, job.charset) < kWindowTitleBytes) {
    InsertPiece(title, t.windowTitle.size(), rule);  // right after the "]" behind the "■"
    // The length is checked again between the two insertions, or an odd shortfall would end one
    // character too long. The button is searched for anew because both insertions move it; when it
    // is not found, npos makes InsertPiece append.
    if (FrameLength(title, job.charset) < kWindowTitleBytes) InsertPiece(title, title.find(button), rule);
  }
  return title;
}

std::string LinesTitle(const QuoteJob& job) {
  std::string frame = FramePiece(ColorCode(job.run->config.colors.frameColor), job.charset);
  // The frame color stands at both ends because the rule grows there: behind the first code on the
  // left, and at the very end on the right, with the name between them in the header color.
  std::string title =
      Join({frame, FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset), " ", job.header.fromName, " ", frame});
  const std::string rule = FramePiece("─"_cp, job.charset);
  while (FrameLength(title, job.charset) < kLinesTitleBytes) {
    InsertPiece(title, frame.size(), rule);  // right after the first color code
    if (FrameLength(title, job.charset) < kLinesTitleBytes) title.append(rule);
  }
  // Added after the loop, so this code is not counted in kLinesTitleBytes.
  title.append("␃0"_cp);
  return title;
}

}  // namespace

void WriteCheckerBoard(QuoteJob& job, StylePhase phase) {
  const StyleTemplates& t = job.run->templates;
  if (phase == kHeaderPhase) {
    WriteQuoteLine(job, {t.checkerTop});
  } else if (phase == kBodyPhase) {
    // FindBodyFrame repeats these pieces, the two inner spaces among them, for the engine that
    // builds the line in place, so a change here has to be made there too.
    WriteQuoteLine(job, {t.checkerLeft, " ", TextView(job.bodyLine), " ", t.checkerRight});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {t.checkerBottom});
    WriteQuoteLine(job, {t.checkerShadow});
  }
}

void WriteWindow(QuoteJob& job, StylePhase phase) {
  const StyleTemplates& t = job.run->templates;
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
    WriteQuoteLine(job, {job.run->templates.linesBottom});
  }
}
