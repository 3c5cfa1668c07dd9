#include "quote/body_frames.h"

#include "quote/style_table.h"

bool FindBodyFrame(char style, BodyFrame& frame) {
  const BuiltStyle* built = BuiltStyleOf(style);
  if (built == nullptr) return false;
  frame = {built->left, built->right};
  return true;
}
