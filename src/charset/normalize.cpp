#include "charset/normalize.h"

#include <utf8proc.h>

#include <vector>

#include "charset/utf8.h"
#include "platform/utf8_char.h"

std::string ComposeNfc(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);  // ASCII is its own NFC
  const auto options = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  const auto size = static_cast<utf8proc_ssize_t>(utf8.size());
  // Decomposed into our own buffer (its memory runs out as all ours does),
  // then composed in place; valid input never fails.
  std::vector<utf8proc_int32_t> points(utf8.size() + 4);
  utf8proc_ssize_t count;
  for (;;) {
    count = utf8proc_decompose(bytes, size, points.data(), static_cast<utf8proc_ssize_t>(points.size()), options);
    if (count < 0) return std::string(utf8);
    if (static_cast<std::size_t>(count) <= points.size()) break;
    points.resize(static_cast<std::size_t>(count));
  }
  count = utf8proc_normalize_utf32(points.data(), count, options);
  if (count < 0) return std::string(utf8);
  std::string composed;
  composed.reserve(utf8.size());
  for (utf8proc_ssize_t i = 0; i < count; ++i) AppendUtf8Char(composed, static_cast<char32_t>(points[i]));
  return composed;
}
