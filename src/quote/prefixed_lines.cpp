/*
 * Sorts and writes the body lines of an initials style: the tests read a line without changing it,
 * the text writers trim trailing blanks and hand the pieces to WriteQuoteLine, and a requoted line
 * needs the position QuoteMarkEnd returned for it.
 */
#include "quote/prefixed_lines.h"

#include "quote/column_measure.h"

namespace {

constexpr std::size_t kMaxInitials = 3;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

std::size_t QuoteMarkEnd(std::string_view line) {
  std::size_t at = 0;
  while (ColorCodeAt(line, at)) at += 2;
  if (at < line.size() && line[at] == ' ') ++at;
  std::size_t letters = 0;
  // In "ABCD> x" the count stops before D, no mark follows and the result is 0.
  while (at < line.size() && letters < kMaxInitials && IsAsciiLetter(line[at])) {
    ++at;
    ++letters;
  }
  std::size_t marks = at;
  while (at < line.size() && line[at] == '>') ++at;
  if (at == marks) return 0;
  if (at < line.size() && line[at] != ' ') return 0;
  return at;
}

void WritePrefixedText(QuoteJob& job, std::string_view text) {
  text = WithoutTrailingBlanks(text);
  if (text.empty()) return;
  WriteQuoteLine(job, {job.quotePrefix, text});
}

void WriteRequotedLine(QuoteJob& job, std::string_view line, std::size_t markEnd) {
  // The trimming stops at the last ">" at the latest, so markEnd stays within the line.
  line = WithoutTrailingBlanks(line);
  WriteQuoteLine(job, {line.substr(0, markEnd), ">", line.substr(markEnd)});
}

void WriteEmptyQuoteLine(QuoteJob& job) { WriteQuoteLine(job, {}); }
