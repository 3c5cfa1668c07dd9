#include "options/color_dialects.h"

#include <gtest/gtest.h>

#include <set>

// The names --colors takes, in their two written forms; each dialect has
// exactly one name.
TEST(ColorDialectsTest, NamesJoinInOrderAndNameEachDialectOnce) {
  EXPECT_EQ(JoinColorDialectNames("|", "|"), "heart|ctrl-a|pipe|none");
  EXPECT_EQ(JoinColorDialectNames(", ", " or "), "heart, ctrl-a, pipe or none");
  std::set<ColorDialect> dialects;
  for (const ColorDialectName& entry : kColorDialects) dialects.insert(entry.dialect);
  EXPECT_EQ(dialects.size(), kColorDialects.size());
}
