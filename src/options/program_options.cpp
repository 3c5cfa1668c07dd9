/*
 * Turns the filled options into two answers, computed afresh on each call: how many threads to run
 * on, and whether the quote stays classic.
 */
#include "options/program_options.h"

#include "platform/work_queue.h"

int RunThreads(const ProgramOptions& options) { return options.threads != 0 ? options.threads : DefaultThreadCount(); }

bool ClassicQuotePath(const ProgramOptions& options) {
  return options.colors == ColorDialect::kHeart && options.messageForm == MessageForm::kHeader &&
         options.lineEnds == LineEnds::kDos && !options.dropControlLines && !options.fromName && !options.toName &&
         !options.dateText && options.charset == Charset::kCp437;
}
