#include "quote/style_set.h"

#include "config/config.h"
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
    WriteQuoteLine(job, {CustomStyleOf(job.run->config, job.chosenStyle)->footerLine});
  } else if (phase == kFooterPhase) {
    WriteQuoteLine(job, {style->bottom});
    if (!style->shadow.empty()) WriteQuoteLine(job, {style->shadow});
  }
}
