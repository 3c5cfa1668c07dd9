/*
 * Prepares a quote whose lines start with a prefix holding the sender's initials, and works out
 * how little text room such a prefix can leave.
 */
#include "quote/styles/prefixed_reflow.h"

#include "charset/utf8.h"
#include "quote/styles/initials.h"
#include "quote/window/column_measure.h"

namespace {

std::string PrefixWithInitials(const CustomStyle& style, std::string_view initials, Charset charset) {
  std::string prefix = ExpandPrefix(*style.prefix, initials);
  // The repair follows the expansion, so it covers the configured text and the initials before
  // columns are counted.
  if (charset == Charset::kUtf8) RepairUtf8InPlace(prefix);
  return prefix;
}

long TextColumnsAfter(const CustomStyle& style, std::string_view prefix, Charset charset) {
  return static_cast<long>(style.width) - static_cast<long>(VisibleColumns(prefix, charset == Charset::kUtf8));
}

}  // namespace

bool StartPrefixedQuote(QuoteJob& job) {
  // Has to come first: the lines below dereference the style and its prefix.
  if (!IsPrefixedStyle(job.run->config, job.chosenStyle)) return false;
  const CustomStyle& style = *CustomStyleOf(job.run->config, job.chosenStyle);
  job.quotePrefix = PrefixWithInitials(style, SenderInitials(job.header.fromName, job.charset), job.charset);
  // Its lines take the style's width, the prefix included.
  job.window = {static_cast<long>(style.width), job.window.count};
  return true;
}

long LeastPrefixedTextColumns(const CustomStyle& style, Charset charset) {
  std::string_view initials = charset == Charset::kUtf8 ? kWidestUtf8Initials : kWidestInitials;
  // A width of 30 and the prefix "%i> " leave 26 columns beside "MW> ", 24 beside the wide UTF-8
  // letters.
  return TextColumnsAfter(style, PrefixWithInitials(style, initials, charset), charset);
}
