#include "quote/quote_output.h"

#include <cstring>

namespace {

constexpr char kColorByte = 3;

// Each digit's colour as the hosts show it, in Ctrl-A and in pipe codes.
// Ctrl-A colour letters keep the high and background bits, so "N" comes
// first; not every pipe-code host blinks, so 6 is plain bright red there.
constexpr std::string_view kCtrlA[10] = {
    "\x01N",
    "\x01N\x01H\x01" "C",
    "\x01N\x01H\x01Y",
    "\x01N\x01M",
    "\x01N\x01H\x01W\x01" "4",
    "\x01N\x01G",
    "\x01N\x01H\x01R\x01I",
    "\x01N\x01H\x01" "B",
    "\x01N\x01" "B",
    "\x01N\x01" "C",
};
constexpr std::string_view kPipe[10] = {
    "|07|16", "|11|16", "|14|16", "|05|16", "|15|17", "|02|16", "|12|16", "|09|16", "|01|16", "|03|16",
};
constexpr std::string_view kHeart[10] = {
    "\x03" "0", "\x03" "1", "\x03" "2", "\x03" "3", "\x03" "4",
    "\x03" "5", "\x03" "6", "\x03" "7", "\x03" "8", "\x03" "9",
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t TranslateForRun(std::string_view block, bool last, std::string& out) {
  return TranslateColorCodes(block, last, Options().colors, out);
}

}  // namespace

OutputStage QuoteOutputStage() {
  return Options().colors == ColorDialect::kHeart ? nullptr : TranslateForRun;
}

std::string_view ColorCodeIn(ColorDialect dialect, char digit) {
  int index = digit - '0';
  switch (dialect) {
    case ColorDialect::kHeart: return kHeart[index];
    case ColorDialect::kCtrlA: return kCtrlA[index];
    case ColorDialect::kPipe: return kPipe[index];
    case ColorDialect::kNone: break;
  }
  return "";
}

std::size_t TranslateColorCodes(std::string_view block, bool last, ColorDialect dialect, std::string& out) {
  std::size_t from = 0;
  for (;;) {
    const void* hit = std::memchr(block.data() + from, kColorByte, block.size() - from);
    if (hit == nullptr) {
      out.append(block.substr(from));
      return block.size();
    }
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - block.data());
    out.append(block.substr(from, at - from));
    if (at + 1 == block.size() && !last) return at;  // its digit is still to come
    if (at + 1 < block.size() && IsDigit(block[at + 1])) {
      out.append(ColorCodeIn(dialect, block[at + 1]));
      from = at + 2;
    } else {
      out.push_back(kColorByte);
      from = at + 1;
    }
  }
}
