// Index Card and File, and the custom styles A and B, whose header line
// comes from the configuration (custom_lines.h).
#include "quote/styles/card_styles.h"

#include "config/config.h"
#include "platform/cp437.h"
#include "quote/styles/custom_lines.h"
#include "quote/styles/header_names.h"
#include "quote/styles/job.h"
#include "quote/styles/style_table.h"
#include "quote/styles/text_pieces.h"

void WriteIndexCardHeader(QuoteJob& job) {
  // WriteStylePhase returns before this call when the key has no built style, so the dereference
  // relies on being reached through it.
  const BuiltStyle& style = *BuiltStyleOf(job.run->styles, job.chosenStyle);
  std::string frame = ColorCode(job.run->config.colors.frameColor);
  std::string inner = Repeat(style.inner, "─"_cp);
  // "│ FROM: NAME", the fill, " │": 10 columns and the name.
  long fill = style.columns - 10;
  ShownNames names = FromWithin(job, fill);
  WriteQuoteLine(job, {FramePiece(Join({frame, "┌"_cp, inner, "┐␃0"_cp}), job.charset)});
  // With 70 columns and an 11-column name, fill is 60 and 49 blanks bring the right side into
  // place.
  WriteQuoteLine(job, {style.left, FramePiece(Join({frame, "FROM:␃0 "_cp}), job.charset), names.from,
                       Repeat(fill - names.fromLength, " "), style.right});
  WriteQuoteLine(job, {FramePiece(Join({frame, "├"_cp, inner, "┤␃0█"_cp}), job.charset)});
}

void WriteFileFolderHeader(QuoteJob& job) {
  const BuiltStyle& style = *BuiltStyleOf(job.run->styles, job.chosenStyle);
  std::string frame = ColorCode(job.run->config.colors.frameColor);
  // A tab "│ NAME │▌" over the folder's top.
  ShownNames names = FromWithin(job, style.columns - 5);
  // The two extra columns are the blanks around the name below: an 11-column name gets a rule of
  // 13.
  WriteQuoteLine(job, {FramePiece(Join({frame, "┌"_cp, Repeat(names.fromLength + 2, "─"_cp), "┐"_cp}), job.charset)});
  WriteQuoteLine(job,
                 {FramePiece(Join({frame, "│"_cp, ColorCode(job.run->config.colors.headerColor), " "}), job.charset),
                  names.from, FramePiece(Join({" ", frame, "│▌"_cp}), job.charset)});
  // The single "─" takes the first inner column, so the double rule is one shorter and the corners
  // stay inner columns apart.
  WriteQuoteLine(job, {FramePiece(Join({frame, "┌─"_cp, Repeat(style.inner - 1, "═"_cp), "┐␃0"_cp}), job.charset)});
}

// Gives the custom header the same signature as the other header writers, so WriteStylePhase needs
// no special case for it.
void WriteCustomHeader(QuoteJob& job) { WriteCustomLine(job, CustomLine::kHeader); }
