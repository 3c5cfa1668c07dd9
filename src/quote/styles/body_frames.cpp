/*
 * Copies a built style's side pieces into the caller's frame; a key without a built style leaves
 * that frame untouched.
 */
#include "quote/styles/body_frames.h"

#include "quote/styles/style_table.h"

bool FindBodyFrame(const BuiltStyles& styles, char style, BodyFrame& frame) {
  const BuiltStyle* built = BuiltStyleOf(styles, style);
  if (built == nullptr) return false;
  frame = {built->left, built->right};
  return true;
}
