/*
 * Options and MutableOptions return the same object, so a value written through one is seen
 * through the other; RunThreads and ClassicQuotePath work out their answers from it on each call.
 */
#include "options/program_options.h"

#include "platform/work_queue.h"

namespace {
ProgramOptions options;
}  // namespace

const ProgramOptions& Options() { return options; }

ProgramOptions& MutableOptions() { return options; }

int RunThreads() { return options.threads != 0 ? options.threads : DefaultThreadCount(); }

bool ClassicQuotePath() {
  return options.colors == ColorDialect::kHeart && options.messageForm == MessageForm::kHeader &&
         options.lineEnds == LineEnds::kDos && !options.dropControlLines && !options.fromName &&
         !options.toName &&          !options.dateText && options.charset == Charset::kCp437;
}
