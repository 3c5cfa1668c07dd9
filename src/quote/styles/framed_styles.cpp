// Computer Paper, Plain Box and Box: tops that carry the sender and the
// recipient or the date, sized from the lengths of the names and the
// frame's columns in the style table.
#include "quote/styles/framed_styles.h"

#include "config/config.h"
#include "platform/cp437.h"
#include "quote/styles/header_names.h"
#include "quote/styles/job.h"
#include "quote/styles/style_table.h"
#include "quote/styles/text_pieces.h"

void WriteComputerPaperHeader(QuoteJob& job) {
  const BuiltStyle& style = *BuiltStyleOf(job.run->styles, job.chosenStyle);
  // The labels "From: NAME▄" and "To: NAME▄" (12 columns and the names)
  // stand 4 columns in from either side of the paper, one blank apart at least.
  long fill = style.columns - 2 * 4 - 12;
  ShownNames names = NamesWithin(job, fill - 1);
  long fillWidth = (fill - names.fromLength - names.toLength);
  std::string frame = FramePiece(ColorCode(job.run->config.colors.frameColor), job.charset);
  std::string header = FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset);
  std::string labelEnd = FramePiece("␃0▄"_cp, job.charset);
  std::string shadow = FramePiece("▀"_cp, job.charset);
  WriteQuoteLine(job, {"    ", header, "From: ", names.from, labelEnd, Repeat(fillWidth, " "), header, "To: ", names.to,
                       labelEnd});
  // The raised labels' shadow, still in color 0 from the line above.
  WriteQuoteLine(job, {"     ", Repeat(names.fromLength + 6, shadow), Repeat(fillWidth + 1, " "),
                       Repeat(names.toLength + 4, shadow)});
  WriteQuoteLine(job, {frame, FramePiece(Join({"┌─┬"_cp, Repeat(style.inner, "─"_cp), "┬─┐"_cp}), job.charset)});
}

// "╒═[ From: NAME ]", the rule, "[ To: NAME ]═╕": 22 columns and the names.
long PlainBoxNamesRoom(long frameColumns) { return frameColumns - 22 - 1; }

void WritePlainBoxHeader(QuoteJob& job) {
  const BuiltStyle& style = *BuiltStyleOf(job.run->styles, job.chosenStyle);
  long fill = PlainBoxNamesRoom(style.columns) + 1;
  ShownNames names = NamesWithin(job, fill - 1);
  long fillWidth = (fill - names.fromLength - names.toLength);
  std::string frame = FramePiece(ColorCode(job.run->config.colors.frameColor), job.charset);
  std::string header = FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset);
  WriteQuoteLine(job, {frame, FramePiece("╒═["_cp, job.charset), header, " From: ", names.from, " ", frame, "]",
                       Repeat(fillWidth, FramePiece("═"_cp, job.charset)), "[", header, " To: ", names.to, " ", frame,
                       FramePiece("]═╕␃0"_cp, job.charset)});
}

namespace {

// The tab's rule reaches past " From: " (7 columns) over the name.
constexpr long kTabLabelColumns = 7;

}  // namespace

void WriteBoxHeader(QuoteJob& job) {
  const BuiltStyle& style = *BuiltStyleOf(job.run->styles, job.chosenStyle);
  // The title "╒══╡ From: NAME │█" (14 columns and the name) and
  // "╡On: 06-14-93╞═══╕" (18 columns); under the tab "│  └───────NAME─┘█"
  // (16 columns and the name) and blanks up to the right side.
  long titleFill = style.columns - 14 - 18;
  ShownNames names = FromWithin(job, titleFill);
  std::string frame = ColorCode(job.run->config.colors.frameColor);
  std::string text = ColorCode(job.run->config.colors.textColor);
  std::string header = ColorCode(job.run->config.colors.headerColor);
  int tabRun = names.fromLength + 1;
  long gap = style.columns - 16 - names.fromLength;
  std::string rule = Repeat(kTabLabelColumns + tabRun, "─"_cp);
  WriteQuoteLine(job, {FramePiece(Join({"   ", frame, "┌"_cp, rule, "┐␃0"_cp}), job.charset)});
  WriteQuoteLine(job, {FramePiece(Join({frame, "╒══╡"_cp, header, " From: "}), job.charset), names.from,
                       FramePiece(Join({" ", frame, "│␃0█"_cp, frame, Repeat(titleFill - names.fromLength, "═"_cp),
                                        "╡"_cp, header, "On: "}),
                                  job.charset),
                       job.header.dateText, FramePiece(Join({frame, "╞═══╕␃0"_cp}), job.charset)});
  WriteQuoteLine(
      job, {FramePiece(Join({frame, "│  └"_cp, rule, "┘␃0█"_cp, text}), job.charset), Repeat(gap, " "), style.right});
  WriteQuoteLine(job, {FramePiece(Join({frame, "│"_cp, text, "    ␃0"_cp, Repeat(kTabLabelColumns - 1, "▀"_cp),
                                        Repeat(tabRun, "▀"_cp), "▀▀"_cp}),
                                  job.charset),
                       Repeat(gap, " "), style.right});
}
