/*
 * Keeps one options object for the run and compares it, at each call, with the settings of the
 * classic quote.
 */
#include "options/run_options.h"

namespace {
RunOptions options;
}  // namespace

const RunOptions& Options() { return options; }

RunOptions& MutableOptions() { return options; }

bool ClassicQuotePath() {
  return options.colors == ColorDialect::kHeart && options.messageForm == MessageForm::kHeader &&
         options.lineEnds == LineEnds::kDos && !options.dropControlLines && !options.fromName &&
         !options.dateText && options.charset == Charset::kCp437;
}
