#include "charset/letters.h"

namespace {

struct Block {
  char32_t first;
  char32_t last;
};

// Characters beyond ASCII that are neither letters nor digits.
constexpr Block kSymbolBlocks[] = {
    {0x80, 0xA9},      {0xAB, 0xB4},      {0xB6, 0xB9},     {0xBB, 0xBF},  // Latin-1 signs
    {0xD7, 0xD7},      {0xF7, 0xF7},                                      // × ÷
    {0x2000, 0x2BFF},                                                      // punctuation to arrows
    {0x2E00, 0x2E7F},  {0x3000, 0x303F},                                   // more punctuation, CJK's
    {0xE000, 0xF8FF},                                                      // private use
    {0xFE10, 0xFE6F},  {0xFF00, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65},
    {0xFFF0, 0xFFFF},  {0x1F000, 0x1FBFF},                                 // specials, pictographs
};

bool IsAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool IsLetter(char32_t c) {
  if (c < 0x80) return IsAsciiLetter(c);
  for (const Block& block : kSymbolBlocks) {
    if (c >= block.first && c <= block.last) return false;
  }
  return true;
}

bool IsLetterOrDigit(char32_t c) { return (c >= '0' && c <= '9') || IsLetter(c); }
