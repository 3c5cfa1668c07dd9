#include "driver/command_line_answers.h"

#include <unistd.h>

#include "driver/run_log.h"
#include "options/help_text.h"
#include "platform/end_reason.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/output.h"
#include "platform/program_version.h"

namespace {

[[noreturn]] void AnswerInfoRequest(InfoRequest info) {
  SetRunLogMode("help");
  NoteEnd(info == InfoRequest::kHelp ? EndCause::kHelp : EndCause::kVersion);
  ConsoleWrite(info == InfoRequest::kHelp ? CitemakrHelpText() : CitemakrVersionText());
  EndProgram(0);
}

// The sysop reads this in a shell or the BBS's log, not the caller on the
// screen, so it goes to standard error and draws nothing.
[[noreturn]] void EndOnBadOption(const CommandLine& line) {
  SetRunLogMode("usage");
  EndReason reason;
  reason.cause = EndCause::kBadOption;
  reason.detail = line.badWord;
  NoteEnd(reason);
  // The run ends with exit code 1 whether or not the line got out.
  (void)WriteAll(STDERR_FILENO, "citemakr: " + line.error + "\n" + TryHelpLine("citemakr"));
  EndProgram(1);
}

}  // namespace

void AnswerCommandLine(const CommandLine& line) {
  if (line.info != InfoRequest::kNone) AnswerInfoRequest(line.info);
  if (!line.error.empty()) EndOnBadOption(line);
}
