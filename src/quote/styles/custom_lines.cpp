/*
 * Produces the header or footer line of a custom style and writes it to the quote. A line without
 * a setting is taken from the configuration as it stands; a setting is expanded with facts from
 * the message header and the options. The expansion also reports whether every placeholder came
 * out empty, and then no line is written at all.
 */
#include "quote/styles/custom_lines.h"

#include "config/config.h"
#include "config/placeholders.h"
#include "options/program_options.h"
#include "quote/styles/initials.h"
#include "quote/styles/job.h"

namespace {

// The result is a view into name: "JOHN DOE #5" gives "JOHN", and a name of blanks alone gives an
// empty view.
std::string_view FirstWord(std::string_view name) {
  std::size_t start = name.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  std::size_t end = name.find_first_of(" \t", start);
  return name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Without a date line the framed styles still show a date made of
// nothing; a line that names the date shows none unless --date gives one.
std::string_view DateOf(const QuoteJob& job) {
  const ProgramOptions& options = job.run->options;
  if (options.messageForm == MessageForm::kBody && !options.dateText) return {};
  return job.header.dateText;
}

}  // namespace

std::string CustomLineOf(const QuoteJob& job, const CustomStyle& style, CustomLine which, bool& leftOut) {
  leftOut = false;
  bool header = which == CustomLine::kHeader;
  const std::optional<std::string>& setting = header ? style.headerSetting : style.footerSetting;
  // Returns with leftOut still false, so an empty configured line is written as a blank line.
  if (!setting) return header ? style.headerLine : style.footerLine;
  // Kept in a local because facts holds only a view of it, which must stay valid through the
  // expansion.
  std::string initials = SenderInitials(job.header.fromName, job.charset);
  // In the order of kHeaderPlaceholders.
  const std::string_view facts[] = {job.header.fromName, FirstWord(job.header.fromName), job.header.toName, DateOf(job),
                                    initials};
  // Catches a placeholder added to the table without its fact here; it checks the count, not the
  // order.
  static_assert(std::size(facts) == kHeaderPlaceholders.size());
  ExpandedText expanded = ExpandPlaceholders(*setting, kHeaderPlaceholders, facts);
  leftOut = expanded.allEmpty;
  return expanded.text;
}

void WriteCustomLine(QuoteJob& job, CustomLine which) {
  bool leftOut = false;
  std::string line = CustomLineOf(job, *CustomStyleOf(job.run->config, job.chosenStyle), which, leftOut);
  if (!leftOut) WriteQuoteLine(job, {line});
}
