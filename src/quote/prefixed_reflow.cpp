#include "quote/prefixed_reflow.h"

#include "charset/utf8.h"
#include "config/config.h"
#include "quote/column_measure.h"
#include "quote/initials.h"

bool StartPrefixedQuote(QuoteJob& job) {
  if (!IsPrefixedStyle(job.chosenStyle)) return false;
  const CustomStyle& style = *CustomStyleOf(job.chosenStyle);
  job.quotePrefix = ExpandPrefix(*style.prefix, SenderInitials(job.header.fromName));
  if (job.charset == Charset::kUtf8) RepairUtf8InPlace(job.quotePrefix);
  long width = static_cast<long>(style.width) - static_cast<long>(ShownColumns(job.quotePrefix, job.window.count));
  job.window = PrefixedWindow(job.window.count, width);
  return true;
}
