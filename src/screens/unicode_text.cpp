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

}  // namespace

void AppendShownCluster(std::string& out, std::string_view text, std::size_t at, TextCell cell) {
  std::string_view cluster = text.substr(at, cell.length);
  std::size_t columns = cell.columns;
  // C1 controls (U+0080 to U+009F) could steer a UTF-8 terminal; each is
  // a cluster of its own.
  char32_t first = DecodeUtf8Step(cluster, 0).c;
  bool c1 = first >= 0x80 && first < 0xA0;
  if (ConsoleUsesUtf8()) {
    if (c1) {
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
