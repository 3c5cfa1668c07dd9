// Index Card and File, and the custom styles A and B, whose header and
// footer lines come from the configuration as they stand.
#include "quote/card_styles.h"

#include "config/config.h"
#include "platform/cp437.h"
#include "quote/frame_widths.h"
#include "quote/templates.h"
#include "quote/text_pieces.h"

void WriteIndexCard(QuoteJob& job, StylePhase phase) {
  const StyleTemplates& t = job.run->templates;
  if (phase == kHeaderPhase) {
    WriteQuoteLine(job, {t.cardTop});
    // fromLength and the fill add up to kCardFromFill, which keeps the right border in place: a
    // fromLength of 10 leaves kCardFromFill - 10 spaces. The label takes the frame color, and the
    // ^C0 behind it ends that before the name.
    WriteQuoteLine(job, {t.boxLeft, FramePiece(ColorCode(job.run->config.colors.frameColor), job.charset), "FROM:␃0 "_cp,
                         job.header.fromName, Repeat(kCardFromFill - job.fromLength, " "), t.boxRight});
    WriteQuoteLine(job, {t.cardRule});
  } else if (phase == kBodyPhase) {
    WriteQuoteLine(job, {t.boxLeft, TextView(job.bodyLine), t.boxRight});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {t.cardBottom});
    WriteQuoteLine(job, {t.shadow67});
  }
}

void WriteFileFolder(QuoteJob& job, StylePhase phase) {
  const StyleTemplates& t = job.run->templates;
  if (phase == kHeaderPhase) {
    std::string frame = FramePiece(ColorCode(job.run->config.colors.frameColor), job.charset);
    // The tab's top edge spans the name and the space on each side of it, hence the 2: a
    // fromLength of 5 puts seven rule characters between the corners. Repeating the converted
    // piece counts characters, not bytes.
    WriteQuoteLine(job, {frame, FramePiece("┌"_cp, job.charset),
                         Repeat(job.fromLength + 2, FramePiece("─"_cp, job.charset)), FramePiece("┐"_cp, job.charset)});
    // The frame color is set again after the name, or the tab's right edge would keep the header
    // color.
    WriteQuoteLine(
        job, {frame, FramePiece("│"_cp, job.charset), FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset), " ",
              job.header.fromName, " ", frame, FramePiece("│▌"_cp, job.charset)});
    WriteQuoteLine(job, {t.fileTop});
  } else if (phase == kBodyPhase) {
    WriteQuoteLine(job, {t.boxLeft, TextView(job.bodyLine), t.boxRight});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {t.cardBottom});
    WriteQuoteLine(job, {t.shadow67});
  }
}

void WriteCustomStyle(QuoteJob& job, StylePhase phase, const CustomStyle& style) {
  if (phase == kHeaderPhase) {
    WriteQuoteLine(job, {style.headerLine});
  } else if (phase == kBodyPhase) {
    // No border goes around the text, which is why FindBodyFrame gives A and B an empty frame; the
    // two have to change together.
    WriteQuoteLine(job, {TextView(job.bodyLine)});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {style.footerLine});
  }
}
