/*
 * Builds its text from the kColorDialects table, so a dialect added there appears with no change
 * here.
 */
#include "options/color_dialects.h"

std::string JoinColorDialectNames(std::string_view separator, std::string_view lastSeparator) {
  std::string text;
  for (std::size_t i = 0; i < kColorDialects.size(); ++i) {
    if (i > 0) text += i + 1 == kColorDialects.size() ? lastSeparator : separator;
    text += kColorDialects[i].name;
  }
  return text;
}
