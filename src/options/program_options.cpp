#include "options/program_options.h"

namespace {
ProgramOptions options;
}  // namespace

const ProgramOptions& Options() { return options; }

ProgramOptions& MutableOptions() { return options; }

bool ClassicQuotePath() {
  return options.colors == ColorDialect::kHeart && options.messageForm == MessageForm::kHeader &&
         options.lineEnds == LineEnds::kDos && !options.dropControlLines && !options.fromName &&
         !options.toName &&          !options.dateText && options.charset == Charset::kCp437;
}
