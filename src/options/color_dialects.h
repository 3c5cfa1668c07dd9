// The quote file's colour dialects by the names --colors takes: the one
// list that the option's parser and its help read. (The output stage
// switches on ColorDialect itself, so the compiler names any dialect it
// does not handle.)
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "options/program_options.h"

struct ColorDialectName {
  std::string_view name;
  ColorDialect dialect;
};

inline constexpr std::array<ColorDialectName, 4> kColorDialects{{
    {"heart", ColorDialect::kHeart},
    {"ctrl-a", ColorDialect::kCtrlA},
    {"pipe", ColorDialect::kPipe},
    {"none", ColorDialect::kNone},
}};

// The names in order, separator between them and lastSeparator before the
// last ("heart|ctrl-a|pipe|none", "heart, ctrl-a, pipe or none").
std::string JoinColorDialectNames(std::string_view separator, std::string_view lastSeparator);
