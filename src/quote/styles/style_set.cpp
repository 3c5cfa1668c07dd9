/*
 * Sends each phase of the chosen style to its writer: custom styles get their own footer line, the
 * others a bottom rule and, when built, a shadow line.
 */
#include "quote/styles/style_set.h"

#include "quote/styles/custom_lines.h"
#include "quote/styles/style_table.h"
#include "quote/window/text_buffer.h"

void WriteStylePhase(QuoteJob& job, StylePhase phase) {
  const BuiltStyle* style = BuiltStyleOf(job.run->styles, job.chosenStyle);
  if (style == nullptr) return;
  if (phase == kHeaderPhase) {
    style->row->writeHeader(job);
  } else if (phase == kBodyPhase) {
    // Styles without sides have empty left and right pieces, so their text stands alone.
    WriteQuoteLine(job, {style->left, TextView(job.bodyLine), style->right});
  } else if (phase == kFooterPhase && style->row->custom) {
    WriteCustomLine(job, CustomLine::kFooter);
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {style->bottom});
    if (!style->shadow.empty()) WriteQuoteLine(job, {style->shadow});
  }
}
