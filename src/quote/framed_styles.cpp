// Computer Paper, Plain Box and Box: frames whose top carries the sender
// and the recipient or the date, sized from the lengths of the names.
#include "quote/framed_styles.h"

#include "config/config.h"
#include "platform/cp437.h"
#include "quote/frame_widths.h"
#include "quote/templates.h"
#include "quote/text_pieces.h"

namespace {

std::string_view Body(const QuoteJob& job) { return TextView(job.bodyLine); }

}  // namespace

void WriteComputerPaper(QuoteJob& job, StylePhase phase) {
  const StyleTemplates& t = job.run->templates;
  const MessageHeader& h = job.header;
  if (phase == kHeaderPhase) {
    // The gap between the labels gives up one column for each column of name, so the "To: " label
    // ends at the same place whatever the names.
    job.fillWidth = kPaperLabelsFill - job.fromLength - job.toLength;
    std::string header = FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset);
    std::string labelEnd = FramePiece("␃0▄"_cp, job.charset);
    std::string shadow = FramePiece("▀"_cp, job.charset);
    // labelEnd switches to color 0 for its "▄", so the header color is set again before "To: ".
    // "From: " and the name take fromLength + 6 columns; the shadow row below has as many "▀" but
    // starts one column further in, so it ends under the "▄". Its gap is one wider to shift the
    // second shadow likewise.
    WriteQuoteLine(job, {"    ", header, "From: ", h.fromName, labelEnd, Repeat(job.fillWidth, " "), header, "To: ",
                         h.toName, labelEnd});
    // The raised labels' shadow, still in color 0 from the line above.
    WriteQuoteLine(job, {"     ", Repeat(job.fromLength + 6, shadow), Repeat(job.fillWidth + 1, " "),
                         Repeat(job.toLength + 4, shadow)});
    WriteQuoteLine(job, {t.paperTop});
  } else if (phase == kBodyPhase) {
    // The right side follows the body text directly, so the text must already be padded to the
    // window or the side would move in.
    WriteQuoteLine(job, {t.paperLeft, Body(job), t.paperRight});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {t.paperBottom});
    WriteQuoteLine(job, {t.paperShadow});
  }
}

void WritePlainBox(QuoteJob& job, StylePhase phase) {
  const StyleTemplates& t = job.run->templates;
  const MessageHeader& h = job.header;
  if (phase == kHeaderPhase) {
    // The 22 columns kPlainBoxTitleFill leaves out are "╒═[" 3, " From: " 7, " ]" 2, "[" 1, " To:
    // " 5, " " 1 and "]═╕" 3. A change to these pieces below needs the same change there. Color
    // codes take no column and are not counted.
    job.fillWidth = kPlainBoxTitleFill - job.fromLength - job.toLength;
    std::string frame = FramePiece(ColorCode(job.run->config.colors.frameColor), job.charset);
    std::string header = FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset);
    WriteQuoteLine(job, {frame, FramePiece("╒═["_cp, job.charset), header, " From: ", h.fromName, " ", frame, "]",
                         Repeat(job.fillWidth, FramePiece("═"_cp, job.charset)), "[", header, " To: ", h.toName, " ",
                         frame, FramePiece("]═╕␃0"_cp, job.charset)});
  } else if (phase == kBodyPhase) {
    WriteQuoteLine(job, {t.boxLeft, Body(job), t.boxRight});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {t.boxBottom});
    WriteQuoteLine(job, {t.shadow67});
  }
}

void WriteBox(QuoteJob& job, StylePhase phase) {
  const StyleTemplates& t = job.run->templates;
  const MessageHeader& h = job.header;
  if (phase == kHeaderPhase) {
    // A name tab rising above the frame's top left, the date at its right.
    int tabRun = job.fromLength + 1;
    // Takes up what the name leaves of the two rows under the title, so their right side lines up
    // with the frame's.
    long gap = kBoxTabGap - job.fromLength;
    std::string rule = FramePiece("─"_cp, job.charset);
    // The tab's top edge stands above the frame, so this row has no right side. tabRun is used
    // again for the tab's bottom and shadow, which keeps the three the same length.
    WriteQuoteLine(job, {t.tabTop, Repeat(tabRun, rule), t.tabTopEnd});
    // The name sits inside the tab while the frame's top rule runs on to the date. kBoxTitleFill
    // counts the date's end as 18 columns, 8 of them for a date like "06-14-93"; a dateText of
    // another length would move the top right corner.
    WriteQuoteLine(
        job, {t.tabTitle, h.fromName, t.tabTitleEnd,
              Repeat(kBoxTitleFill - job.fromLength, FramePiece("═"_cp, job.charset)), FramePiece("╡"_cp, job.charset),
              FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset), "On: ", h.dateText, t.dateEnd});
    WriteQuoteLine(job, {t.tabBottom, Repeat(tabRun, rule), t.tabBottomEnd, Repeat(gap, " "), t.boxRight});
    WriteQuoteLine(job, {t.tabShadow, Repeat(tabRun, FramePiece("▀"_cp, job.charset)), t.tabShadowEnd, Repeat(gap, " "),
                         t.boxRight});
  } else if (phase == kBodyPhase) {
    // Body and footer use the same templates as Plain Box, so a change to one of those pieces
    // shows in both styles.
    WriteQuoteLine(job, {t.boxLeft, Body(job), t.boxRight});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {t.boxBottom});
    WriteQuoteLine(job, {t.shadow67});
  }
}
