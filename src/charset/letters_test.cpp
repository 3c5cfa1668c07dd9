/*
 * Checks IsLetter and IsLetterOrDigit together over one table of ASCII, accented, non-Latin,
 * numeric and symbol characters.
 */
#include "charset/letters.h"

#include <gtest/gtest.h>

namespace {

struct LetterCase {
  char32_t c;
  bool letter;
  // True wherever letter is true; the two differ only for numbers, such as "²" and "Ⅻ".
  bool letterOrDigit;
};

TEST(Letters, TellsLettersDigitsAndSymbolsApart) {
  const LetterCase cases[] = {
      {U'a', true, true},   {U'Z', true, true},      {U'7', false, true},  {U'-', false, false}, {U'>', false, false},
      {U' ', false, false}, {U'\x03', false, false}, {U'é', true, true},   {U'ß', true, true},   {U'Ж', true, true},
      {U'π', true, true},   {U'語', true, true},     {U'×', false, false}, {U'«', false, false}, {U'─', false, false},
      {U'•', false, false}, {U'€', false, false},    {U'😀', false, false}, {U'ª', true, true},   {U'µ', true, true},
      {U'²', false, true},  {U'Ⅻ', false, true},     {U'٣', false, true},  {U'ƒ', true, true},
  };
  for (const LetterCase& c : cases) {
    // The code point is printed as a number, to tell which row failed.
    EXPECT_EQ(IsLetter(c.c), c.letter) << static_cast<unsigned long>(c.c);
    EXPECT_EQ(IsLetterOrDigit(c.c), c.letterOrDigit) << static_cast<unsigned long>(c.c);
  }
}

}  // namespace
