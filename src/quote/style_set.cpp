/*
 * Writes one phase of the chosen style from its built pieces, and nothing for a key without a
 * built style. Custom styles differ only in the footer, which comes from the configuration.
 */
#include "quote/style_set.h"

#include "quote/custom_lines.h"
#include "quote/style_table.h"
#include "quote/text_buffer.h"

void WriteStylePhase(QuoteJob& job, StylePhase phase) {
  const BuiltStyle* style = BuiltStyleOf(job.run->styles, job.chosenStyle);
  if (style == nullptr) return;
  if (phase == kHeaderPhase) {
    style->row->writeHeader(job);
  } else if (phase == kBodyPhase) {
    WriteQuoteLine(job, {style->left, TextView(job.bodyLine), style->right});
  } else if (phase == kFooterPhase && style->row->custom) {
    WriteCustomLine(job, CustomLine::kFooter);
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {style->bottom});
    // A style built without a shadow gets no extra line, not even a blank one.
    if (!style->shadow.empty()) WriteQuoteLine(job, {style->shadow});
  }
}
