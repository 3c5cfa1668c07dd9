#include "quote/output/quote_output.h"
#include "platform/control_bytes.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// A code's bytes, padded so that every code is copied with one fixed-size
// move: a quote holds several codes on every line.
struct Code {
  char bytes[16];
  std::size_t length;
};
constexpr std::size_t kLongestCode = 12;  // "^AN^AH^AW^A4"

constexpr Code MakeCode(std::string_view text) {
  Code code{};
  for (std::size_t i = 0; i < text.size(); ++i) code.bytes[i] = text[i];
  code.length = text.size();
  return code;
}

// Each digit's colour as the hosts show it, in Ctrl-A and in pipe codes.
// Ctrl-A colour letters keep the high and background bits, so "N" comes
// first; not every pipe-code host blinks, so 6 is plain bright red there.
constexpr Code kCtrlA[10] = {
    MakeCode("\x01N"),
    MakeCode("\x01N\x01H\x01"
             "C"),
    MakeCode("\x01N\x01H\x01Y"),
    MakeCode("\x01N\x01M"),
    MakeCode("\x01N\x01H\x01W\x01"
             "4"),
    MakeCode("\x01N\x01G"),
    MakeCode("\x01N\x01H\x01R\x01I"),
    MakeCode("\x01N\x01H\x01"
             "B"),
    MakeCode("\x01N\x01"
             "B"),
    MakeCode("\x01N\x01"
             "C"),
};
constexpr Code kPipe[10] = {
    MakeCode("|07|16"), MakeCode("|11|16"), MakeCode("|14|16"), MakeCode("|05|16"), MakeCode("|15|17"),
    MakeCode("|02|16"), MakeCode("|12|16"), MakeCode("|09|16"), MakeCode("|01|16"), MakeCode("|03|16"),
};
constexpr Code kHeart[10] = {
    MakeCode("\x03"
             "0"),
    MakeCode("\x03"
             "1"),
    MakeCode("\x03"
             "2"),
    MakeCode("\x03"
             "3"),
    MakeCode("\x03"
             "4"),
    MakeCode("\x03"
             "5"),
    MakeCode("\x03"
             "6"),
    MakeCode("\x03"
             "7"),
    MakeCode("\x03"
             "8"),
    MakeCode("\x03"
             "9"),
};
constexpr Code kNoCodes[10] = {};

const Code* CodesOf(ColorDialect dialect) {
  switch (dialect) {
    case ColorDialect::kHeart: return kHeart;
    case ColorDialect::kCtrlA: return kCtrlA;
    case ColorDialect::kPipe: return kPipe;
    case ColorDialect::kNone: break;
  }
  return kNoCodes;
}

// The offset of the first byte 3 among the 8 bytes at in, or 8 when there
// is none; the bytes are copied to out meanwhile. Eight at a time: a quote
// line holds about a dozen bytes between two codes, too few for memchr's
// start-up to pay.
unsigned CopyToColorByte(const char* in, char* out) {
  if constexpr (std::endian::native != std::endian::little) {
    unsigned at = 0;
    for (; at < 8 && in[at] != kColorByte; ++at) out[at] = in[at];
    return at;
  }
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  std::uint64_t word;
  std::memcpy(&word, in, sizeof word);
  std::memcpy(out, &word, sizeof word);
  std::uint64_t x = word ^ (kOnes * kColorByte);  // a zero byte where a byte 3 was
  std::uint64_t found = (x - kOnes) & ~x & kHighs;
  if (found == 0) return 8;
  // The lowest marked byte is the first byte 3: a borrow only runs upward.
  return static_cast<unsigned>(std::countr_zero(found)) / 8;
}

// A stage is a plain function, so each dialect has its own.
template <ColorDialect kDialect>
std::string_view TranslateInto(std::string_view block, bool last, std::size_t& taken, std::string& scratch) {
  return TranslateColorCodes(block, last, kDialect, taken, scratch);
}

}  // namespace

OutputStage QuoteOutputStage(ColorDialect dialect) {
  switch (dialect) {
    case ColorDialect::kHeart: return nullptr;
    case ColorDialect::kCtrlA: return TranslateInto<ColorDialect::kCtrlA>;
    case ColorDialect::kPipe: return TranslateInto<ColorDialect::kPipe>;
    case ColorDialect::kNone: return TranslateInto<ColorDialect::kNone>;
  }
  return nullptr;
}

std::string_view ColorCodeIn(ColorDialect dialect, char digit) {
  const Code& code = CodesOf(dialect)[digit - '0'];
  return std::string_view(code.bytes, code.length);
}

std::string_view TranslateColorCodes(std::string_view block, bool last, ColorDialect dialect, std::size_t& taken,
                                     std::string& scratch) {
  // Room for the longest code in place of every two bytes, and for the
  // padding of the last one; kept from block to block, so sized once.
  std::size_t room = block.size() / 2 * kLongestCode + block.size() % 2 + sizeof(Code::bytes);
  if (scratch.size() < room) scratch.resize(room);
  const Code* codes = CodesOf(dialect);
  const char* in = block.data();
  const char* end = in + block.size();
  char* out = scratch.data();
  while (in != end) {
    if (end - in >= 8) {
      unsigned plain = CopyToColorByte(in, out);
      in += plain;
      out += plain;
      if (plain == 8) continue;
    } else if (*in != kColorByte) {
      *out++ = *in++;
      continue;
    }
    if (in + 1 == end) {
      if (!last) break;  // its digit is still to come
      *out++ = kColorByte;
      ++in;
      break;
    }
    unsigned digit = static_cast<unsigned char>(in[1]) - static_cast<unsigned>('0');
    if (digit <= 9) {
      std::memcpy(out, codes[digit].bytes, sizeof(Code::bytes));
      out += codes[digit].length;
      in += 2;
    } else {
      *out++ = kColorByte;
      ++in;
    }
  }
  taken = static_cast<std::size_t>(in - block.data());
  return std::string_view(scratch.data(), static_cast<std::size_t>(out - scratch.data()));
}
