// Code page 437, the character set of every byte CiteMaker shows or writes.
//
// Literals are written in the source as readable UTF-8 and turned into
// code page 437 bytes at compile time:
//
//     ConsoleWrite("␛[30m┌───┐"_cp);
//
// Besides the 256 glyphs of the code page, the control pictures U+2400 to
// U+241F stand for the bytes 0 to 31, so "␛" is ESC (27), "␃" is the BBS's
// color-code byte 3 and "␁" its continuation mark 1. A character that has
// no code page 437 byte does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cp437 {

// The character each byte shows, as a Unicode code point.
inline constexpr char32_t kGlyphs[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  //
    0x20,   0x21,   0x22,   0x23,   0x24,   0x25,   0x26,   0x27,   0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30,   0x31,   0x32,   0x33,   0x34,   0x35,   0x36,   0x37,   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40,   0x41,   0x42,   0x43,   0x44,   0x45,   0x46,   0x47,   0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50,   0x51,   0x52,   0x53,   0x54,   0x55,   0x56,   0x57,   0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60,   0x61,   0x62,   0x63,   0x64,   0x65,   0x66,   0x67,   0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70,   0x71,   0x72,   0x73,   0x74,   0x75,   0x76,   0x77,   0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  //
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  //
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  //
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  //
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  //
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  //
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  //
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  //
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

// The byte that shows code point c, or -1 when the code page has none.
// ASCII (control bytes included) maps to itself.
constexpr int ByteOf(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0x2400 && c < 0x2420) return static_cast<int>(c - 0x2400);
  for (int b = 1; b < 256; ++b) {
    if (kGlyphs[b] == c) return b;
  }
  return -1;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns -1 on bad input.
constexpr long DecodeUtf8(const char* text, std::size_t size, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= size) return -1;
  long c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return -1;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}

// Not constexpr on purpose: reaching it during constant evaluation stops
// the build at the literal that holds a character outside the code page.
inline void CharacterOutsideCodePage437() {}

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t k = 0; k < N; ++k) text[k] = s[k];
  }
  constexpr std::size_t CodePointCount() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < N - 1; ++count) {
      if (DecodeUtf8(text, N - 1, i) < 0) CharacterOutsideCodePage437();
    }
    return count;
  }
};

template <Utf8Literal S>
struct Encoded {
  static constexpr std::size_t size = S.CodePointCount();
  static constexpr std::array<char, size + 1> bytes = [] {
    std::array<char, size + 1> out{};
    std::size_t i = 0;
    for (std::size_t n = 0; n < size; ++n) {
      int b = ByteOf(static_cast<char32_t>(DecodeUtf8(S.text, sizeof(S.text) - 1, i)));
      if (b < 0) CharacterOutsideCodePage437();
      out[n] = static_cast<char>(b);
    }
    return out;
  }();
};

// Run-time conversions, for tests, fixtures and terminals that speak UTF-8.
// ToUtf8 shows bytes 0 to 31 as their code page 437 glyphs unless
// keepControls is set, in which case they pass through unchanged.
std::string ToUtf8(std::string_view bytes, bool keepControls = false);
// Bytes of the characters in utf8; a character without a byte becomes "?".
std::string FromUtf8(std::string_view utf8);

}  // namespace cp437

// "┌─┐"_cp: the code page 437 bytes of a UTF-8 literal, built at compile time.
template <cp437::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return {cp437::Encoded<S>::bytes.data(), cp437::Encoded<S>::size};
}
