#include "screens/unicode_text.h"

#include "charset/cp437_form.h"
#include "charset/utf8.h"
#include "platform/output.h"

namespace {

constexpr std::string_view kJoiner = "\xE2\x80\x8D";

bool EndsInDanglingJoiner(std::string_view text, std::size_t end) {
  bool asciiNext = end == text.size() || static_cast<unsigned char>(text[end]) < 0x80;
  return asciiNext && text.substr(0, end).ends_with(kJoiner);
}

bool IsC1Control(char32_t c) { return c >= 0x80 && c < 0xA0; }

// Each of these is a grapheme cluster of its own (they break clusters).
bool SteersTheTerminal(char32_t c) {
  return IsC1Control(c) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

bool ShownAsQuestionMark(std::string_view text, std::size_t at) {
  return ConsoleUsesUtf8() && static_cast<unsigned char>(text[at]) >= 0x80 &&
         SteersTheTerminal(DecodeUtf8Step(text, at).c);
}

// cell, the cluster of text at at, with the columns it takes on the screen.
TextCell ShownCell(std::string_view text, std::size_t at, TextCell cell) {
  if (ShownAsQuestionMark(text, at)) cell.columns = 1;
  return cell;
}

}  // namespace

TextCell ShownCellAt(std::string_view text, std::size_t at) { return ShownCell(text, at, CellAt(text, at)); }

std::size_t ExtraShownColumns(std::string_view text) {
  std::size_t extra = 0;
  if (!ConsoleUsesUtf8() || IsAscii(text)) return extra;
  for (std::size_t at = 0; at < text.size();) {
    TextCell cell = CellAt(text, at);
    extra += ShownCell(text, at, cell).columns - cell.columns;
    at += cell.length;
  }
  return extra;
}

void AppendShownCluster(std::string& out, std::string_view text, std::size_t at, TextCell cell) {
  std::string_view cluster = text.substr(at, cell.length);
  std::size_t columns = cell.columns;
  // C1 controls (U+0080 to U+009F) could steer a UTF-8 terminal; each is
  // a cluster of its own.
  char32_t first = DecodeUtf8Step(cluster, 0).c;
  bool c1 = IsC1Control(first);
  if (ConsoleUsesUtf8()) {
    if (ShownAsQuestionMark(text, at)) {
      out += '?';
    } else if (EndsInDanglingJoiner(text, at + cell.length)) {
      out.append(cluster.substr(0, cluster.size() - kJoiner.size()));
    } else {
      out.append(cluster);
    }
    return;
  }
  std::string form = c1 ? std::string() : Cp437FormOf(cluster);
  // A form of other columns than the cluster's would move the frames.
  if (!form.empty() && form.size() == columns) {
    out += form;
  } else {
    out.append(columns, '?');
  }
}

void WriteShownText(std::string_view shown) {
  if (ConsoleUsesUtf8()) {
    ConsoleWriteUtf8(shown);
  } else {
    ConsoleWrite(shown);
  }
}
