/*
 * Composes the cluster first and then maps it code point by code point, so the result is either
 * one byte for each character that shows or nothing at all.
 */
#include "charset/cp437_form.h"

#include <utf8proc.h>

#include "charset/normalize.h"
#include "charset/utf8.h"
#include "platform/cp437.h"

namespace {

bool IsIgnorable(char32_t c) { return utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->ignorable; }

}  // namespace

std::string Cp437FormOf(std::string_view cluster) {
  std::string composed = ComposeNfc(cluster);
  std::string form;
  for (std::size_t at = 0; at < composed.size();) {
    Utf8Step step = DecodeUtf8Step(composed, at);
    at += static_cast<std::size_t>(step.length);
    if (step.c < 0x80) {
      form += static_cast<char>(step.c);
      continue;
    }
    // Must come before the byte lookup: a joiner without a byte would otherwise empty the whole
    // result.
    if (IsIgnorable(step.c)) continue;
    int byte = cp437::ByteOf(step.c);
    if (byte < 32 || byte == 127) return {};
    form += static_cast<char>(byte);
  }
  return form;
}
