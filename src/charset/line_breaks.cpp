#include "charset/line_breaks.h"

#include <linebreak.h>

#include <string>

#include "charset/columns.h"

namespace {

void InitialiseOnce() {
  static const bool initialised = [] {
    init_linebreak();
    return true;
  }();
  (void)initialised;
}

bool IsAsciiByte(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The library aborts on characters its tables do not class: the regional
// indicators of flags (F0 9F 87 A6 to BF) and U+FFFF. They go in as
// letters of as many bytes, which break as a flag's pair does: not inside.
std::string_view WithoutUnclassed(std::string_view utf8, std::string& scratch) {
  if (utf8.find("\xF0\x9F\x87") == std::string_view::npos && utf8.find("\xEF\xBF\xBF") == std::string_view::npos) {
    return utf8;
  }
  scratch.assign(utf8);
  for (std::size_t at = 0; at + 2 < scratch.size(); ++at) {
    if (scratch.compare(at, 3, "\xEF\xBF\xBF") == 0) {
      scratch.replace(at, 3, "\xEF\xBF\xBD");  // U+FFFD
    } else if (at + 3 < scratch.size() && scratch.compare(at, 3, "\xF0\x9F\x87") == 0 &&
               static_cast<unsigned char>(scratch[at + 3]) >= 0xA6) {
      scratch.replace(at, 4, "\xF0\x90\x80\x80");  // U+10000, a letter
    }
  }
  return scratch;
}

}  // namespace

void FindLineBreaks(std::string_view utf8, std::vector<std::size_t>& breaks) {
  breaks.clear();
  if (utf8.size() < 2) return;
  InitialiseOnce();
  thread_local std::string flags;
  thread_local std::string scratch;
  std::string_view classed = WithoutUnclassed(utf8, scratch);
  flags.resize(utf8.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(classed.data()), classed.size(), nullptr, flags.data());
  // flags[i] tells whether a line may break after byte i; only between
  // grapheme clusters, which this library's tables do not always keep
  // whole (a family joined by U+200D).
  for (std::size_t at = CellAt(utf8, 0).length; at < utf8.size(); at += CellAt(utf8, at).length) {
    if (flags[at - 1] != LINEBREAK_ALLOWBREAK) continue;
    if (IsAsciiByte(utf8[at - 1]) && IsAsciiByte(utf8[at])) continue;
    // Nor after a joiner, whose next character takes its columns with it.
    if (at >= 3 && utf8.substr(at - 3, 3) == "\xE2\x80\x8D") continue;
    breaks.push_back(at);
  }
}
