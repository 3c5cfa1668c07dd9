/*
 * Frame lines grow by plain byte appending, and a piece written in code page 437 goes through
 * FramePiece before FrameLength can count it as UTF-8.
 */
#include "quote/styles/text_pieces.h"

#include "charset/utf8.h"
#include "quote/window/column_measure.h"

std::string Repeat(long count, std::string_view piece) {
  std::string out;
  for (long i = 0; i < count; ++i) out.append(piece);
  return out;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

std::string ColorCode(char c) { return std::string{'\x03', c}; }

std::string FramePiece(std::string_view cp437Bytes, Charset charset) {
  if (charset == Charset::kUtf8) return Cp437ToUtf8(cp437Bytes);
  return std::string(cp437Bytes);
}

// A color code counts here with its two bytes, unlike in ShownColumns.
std::size_t FrameLength(std::string_view text, Charset charset) { return ColumnsOf(ColumnCountOf(charset), text); }
