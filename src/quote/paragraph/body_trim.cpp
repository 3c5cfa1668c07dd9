#include "quote/paragraph/body_trim.h"

#include <cstddef>
#include <string_view>

#include "charset/utf8.h"
#include "platform/signals.h"
#include "quote/message/message_reader.h"
#include "quote/paragraph/line_kinds.h"
#include "quote/paragraph/paragraph_layout.h"

namespace {

constexpr std::string_view kLeftOutMark = "[...]";
constexpr std::string_view kTaglineStart = "... ";

std::vector<LineFacts> FactsOf(const std::vector<std::string>& lines, bool utf8) {
  std::vector<LineFacts> facts(lines.size());
  std::string repaired;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    repaired = lines[i];
    if (utf8) RepairUtf8InPlace(repaired);
    ClassifyLine(repaired, utf8, facts[i]);
  }
  return facts;
}

bool IsBlankLine(const LineFacts& facts) { return facts.blank || facts.contentBlank; }

// The end of the sender's signature that begins at first (an unquoted
// "--" line the paragraph rules take for one): its lines up to a line of
// another prefix, or a tear or origin line, which --control-lines decides.
std::size_t SignatureEnd(const std::vector<LineFacts>& facts, std::size_t first) {
  std::size_t end = first + 1;
  while (end < facts.size() && facts[end].prefixKey.empty() && !facts[end].tear && !facts[end].origin) ++end;
  return end;
}

// The first unquoted "--" line that begins a signature, or facts.size().
std::size_t SignatureStart(const std::vector<LineFacts>& facts) {
  for (std::size_t i = 0; i < facts.size(); ++i) {
    if (!facts[i].dashDash || facts[i].prefixEnd != 0) continue;
    auto ahead = [&facts, i](std::size_t n) -> const LineFacts& { return facts[i + n]; };
    if (SignatureVerdict(ahead, facts.size() - i, true) == Verdict::kYes) return i;
  }
  return facts.size();
}

// The last non-blank line before the tear and origin lines at the end,
// when it is an unquoted "... " tagline; else facts.size().
std::size_t TaglineAt(const std::vector<LineFacts>& facts, const std::vector<bool>& kept) {
  for (std::size_t i = facts.size(); i-- > 0;) {
    if (!kept[i] || IsBlankLine(facts[i]) || facts[i].tear || facts[i].origin) continue;
    bool tagline = facts[i].prefixEnd == 0 && std::string_view(facts[i].text).starts_with(kTaglineStart);
    return tagline ? i : facts.size();
  }
  return facts.size();
}

void DropSignature(const std::vector<LineFacts>& facts, std::vector<bool>& kept) {
  std::size_t start = SignatureStart(facts);
  if (start < facts.size()) {
    for (std::size_t i = start; i < SignatureEnd(facts, start); ++i) kept[i] = false;
  }
  std::size_t tagline = TaglineAt(facts, kept);
  if (tagline < facts.size()) kept[tagline] = false;
}

}  // namespace

BodyTrim BodyTrimOf(const RunContext& run) {
  return {run.quoteDepth, run.dropSignature, run.options.charset == Charset::kUtf8};
}

std::vector<std::string> TrimmedLines(const std::vector<std::string>& lines, const BodyTrim& trim) {
  std::vector<LineFacts> facts = FactsOf(lines, trim.utf8);
  std::vector<bool> kept(lines.size(), true);
  if (trim.dropSignature) DropSignature(facts, kept);
  std::vector<std::string> out;
  bool inDeepRun = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!kept[i]) continue;
    bool deep = trim.quoteDepth > 0 && QuoteDepth(facts[i]) >= static_cast<std::size_t>(trim.quoteDepth);
    if (deep && !inDeepRun) {
      // The reader sees where something was cut, never deeper than the limit.
      std::size_t front = PrefixFrontOfDepth(facts[i], static_cast<std::size_t>(trim.quoteDepth - 1));
      std::string mark = facts[i].text.substr(0, front);
      if (front > 0) mark += ' ';
      out.push_back(mark + std::string(kLeftOutMark));
    }
    inDeepRun = deep;
    if (!deep) out.push_back(lines[i]);
  }
  return out;
}

TextReader TrimmedBodyReader(QuoteJob& job, LineRange& range, const BodyTrim& trim) {
  std::vector<std::string> lines;
  std::string line;
  // Line numbers past the end read as empty lines, as the engines read them.
  for (long at = range.startLine; range.finishLine == 0 ? !AtBodyEnd(job) : at <= range.finishLine; ++at) {
    EndIfSignalled();
    if (job.dropControlLines) PassControlLines(*job.message);
    ReadTextLine(*job.message, line);
    lines.push_back(line);
  }
  std::vector<std::string> kept = TrimmedLines(lines, trim);
  std::string bytes;
  // A CR LF ends a line whatever the reader's line ends.
  for (const std::string& keptLine : kept) bytes += keptLine + "\r\n";
  TextReader reader = TextReaderOwningBytes(std::move(bytes), FileRole::kMessage);
  reader.lfEndsLine = job.message->lfEndsLine;
  range = {1, range.finishLine == 0 ? 0 : static_cast<int>(kept.size())};
  return reader;
}
