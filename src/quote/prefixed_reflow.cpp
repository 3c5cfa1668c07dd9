#include "quote/prefixed_reflow.h"

#include "charset/utf8.h"
#include "config/config.h"
#include "quote/body_measure.h"
#include "quote/initials.h"

bool StartPrefixedQuote(QuoteJob& job) {
  if (!IsPrefixedStyle(job.chosenStyle)) return false;
  const CustomStyle& style = *CustomStyleOf(job.chosenStyle);
  bool utf8 = job.charset == Charset::kUtf8;
  job.quotePrefix = ExpandPrefix(*style.prefix, SenderInitials(job.header.fromName));
  if (utf8) RepairUtf8InPlace(job.quotePrefix);
  long width = static_cast<long>(style.width) - static_cast<long>(VisibleColumns(job.quotePrefix, utf8));
  job.window = PrefixedWindow(job.window.count, width);
  return true;
}
