#include "quote/prefixed_reflow.h"

#include "charset/utf8.h"
#include "config/config.h"
#include "options/program_options.h"
#include "quote/initials.h"

bool StartPrefixedQuote(QuoteJob& job) {
  if (!IsPrefixedStyle(job.chosenStyle)) return false;
  const CustomStyle& style = *CustomStyleOf(job.chosenStyle);
  job.quotePrefix = ExpandPrefix(*style.prefix, SenderInitials(job.header.fromName));
  if (Options().charset == Charset::kUtf8) RepairUtf8InPlace(job.quotePrefix);
  return true;
}
