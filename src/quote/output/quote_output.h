// The quote file's output stage: its colour codes written in the dialect
// of --colors as the blocks go out, so the quote is built as ever and the
// default run pays nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "options/program_options.h"
#include "platform/files.h"

// The stage of dialect; nullptr when the quote goes out as it is built
// (kHeart).
OutputStage QuoteOutputStage(ColorDialect dialect);

// What byte 3 and digit stand for in dialect ("" with kNone); the heart
// code itself in kHeart.
std::string_view ColorCodeIn(ColorDialect dialect, char digit);

// The stage's work on one block: every byte 3 followed by a digit "0" to
// "9" becomes ColorCodeIn(dialect, digit); a byte 3 followed by anything
// else stays. A byte 3 at the block's end is left for the next block
// unless last. Sets taken; the result lies in scratch.
std::string_view TranslateColorCodes(std::string_view block, bool last, ColorDialect dialect, std::size_t& taken,
                                     std::string& scratch);
