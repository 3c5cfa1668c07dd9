/*
 * Delays each finished line by one, so that a following line of a single word can still take the
 * last word of the line before it. PassLine writes the held line, shortened or as it was, and
 * holds the new one in its place. A paragraph must end with FlushHeldLine, or its last line is not
 * written.
 */
#include "quote/paragraph/one_word_lines.h"

#include "quote/paragraph/line_forms.h"
#include "quote/window/column_measure.h"
#include "quote/window/reflow_rules.h"  // JoinSeparator

namespace {

// Where the words of line begin, after its prefix and indent.
std::size_t TextAt(std::string_view line, const FillWindow& window) {
  std::size_t at = line.find_first_not_of(' ', window.prefix.size());
  return at == std::string_view::npos ? line.size() : at;
}

// More than keep words from at on.
bool HoldsMoreWords(std::string_view line, std::size_t at, std::size_t keep) {
  for (std::size_t words = 0; at < line.size(); ++words) {
    // With keep 2, "- one" gives false and "- one two" gives true on reaching the third word.
    if (words == keep) return true;
    at = line.find(' ', at);
    if (at == std::string_view::npos) return false;
    at = line.find_first_not_of(' ', at);
  }
  return false;
}

// Moves held's last word to the front of line (whose words begin at
// textAt) when the rule lets it; returns whether it did.
bool GiveLastWord(HeldLine& held, const FillWindow& window, std::string& line, std::size_t& columns, std::size_t textAt,
                  std::string_view gap) {
  std::size_t heldText = TextAt(held.bytes, window);
  // Passing this check with keptWords at least 1 also means that a blank follows the first word,
  // so the rfind below finds one.
  if (!HoldsMoreWords(held.bytes, heldText, held.keptWords)) return false;
  std::size_t lastBlank = held.bytes.rfind(' ');
  std::string_view word = std::string_view(held.bytes).substr(lastBlank + 1);
  if (LooksLikePrefix(word, window.utf8)) return false;
  std::size_t wordColumns = VisibleColumns(word, window.utf8);
  std::string_view separator = gap.empty() ? JoinSeparator(word.back()) : gap;
  std::size_t wider = columns + wordColumns + separator.size();
  // Both sides include the prefix. Every refusal comes before the first change, so held, line and
  // columns are then as they were.
  if (wider > window.prefixColumns + window.columns) return false;
  std::string moved(word);
  moved.append(separator);
  line.insert(textAt, moved);
  columns = wider;
  std::size_t end = lastBlank;
  while (end > heldText && held.bytes[end - 1] == ' ') --end;
  // Takes off the word and the blanks before it: "one two  six" loses 3 + 2 columns and keeps 7.
  held.columns -= wordColumns + (lastBlank + 1 - end);
  held.bytes.resize(end);
  return true;
}

}  // namespace

void PassLine(HeldLine& held, const FillWindow& window, std::string_view line, std::size_t columns,
              std::size_t keptWords, const LineSink& sink, LineSeam seam) {
  if (held.held && !seam.cut) {
    std::size_t textAt = TextAt(line, window);
    bool oneWord = textAt < line.size() && line.find(' ', textAt) == std::string_view::npos;
    if (oneWord) {
      // The word goes into a copy, and columns changes only on success, so after a refusal the
      // code below still has the line as it came.
      std::string wider(line);
      if (GiveLastWord(held, window, wider, columns, textAt, seam.gap)) {
        sink.write(sink.context, held.bytes, held.columns);
        held.bytes = std::move(wider);
        held.columns = columns;
        held.keptWords = keptWords;
        return;
      }
    }
  }
  if (held.held) sink.write(sink.context, held.bytes, held.columns);
  held.bytes.assign(line);
  held.columns = columns;
  held.keptWords = keptWords;
  held.held = true;
}

void FlushHeldLine(HeldLine& held, const LineSink& sink) {
  if (held.held) sink.write(sink.context, held.bytes, held.columns);
  // The bytes stay until the next PassLine overwrites them; a second flush writes nothing.
  held.held = false;
}
