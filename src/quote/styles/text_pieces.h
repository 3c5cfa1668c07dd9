// Small helpers for putting frame lines together from pieces.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "options/program_options.h"

// count copies of piece; nothing when count is zero or less.
std::string Repeat(long count, std::string_view piece);
std::string Join(std::initializer_list<std::string_view> pieces);
// The BBS color code for the color character c.
std::string ColorCode(char c);

// A frame piece written in code page 437, in the quote's charset: as it
// is, or in UTF-8.
std::string FramePiece(std::string_view cp437Bytes, Charset charset);
// How long text is where the frames are measured: its bytes in code page
// 437, its columns in UTF-8 (an ASCII byte is one column in both).
std::size_t FrameLength(std::string_view text, Charset charset);
