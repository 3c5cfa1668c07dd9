// citemakr: quotes a BBS message in one of ten framed styles, checks
// afterwards whether the quote was left untouched, and sets its colors.
#include <string>
#include <vector>

#include "config/check_config.h"
#include "config/config.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "platform/output.h"
#include "driver/command_line_answers.h"
#include "driver/run_chosen_mode.h"
#include "driver/run_log.h"
#include "driver/run_mode.h"
#include "options/command_line.h"
#include "options/program_options.h"
#include "quote/prefixed_reflow.h"
#include "quote/style_table.h"

int main(int argc, char** argv) {
  // Reading the command line touches nothing, so it comes first: --help,
  // --version and a bad option are answered before CITEMAKR.CFG is read.
  CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), MutableOptions());
  RunChoice choice = ChooseRunMode(line.params);
  ConsoleInit();
  ConsoleUseUtf8(Options().screenCharset == Charset::kUtf8);
  SetKeyWaitLimit(Options().idleTimeoutSeconds);
  if (!Options().logPath.empty()) {
    StartRunLog(Options().logPath, line.params, FilesOfTheRun(choice));
  }
  AnswerCommandLine(line);
  // Before ReadConfiguration, which it does itself line by line: the
  // report is the point, and it draws no screen.
  if (Options().checkConfig) {
    SetRunLogMode("check-config");
    if (Options().width != kDefaultWidth) ConsoleWrite(DescribeWindow(Options().width));
    EndProgram(RunCheckConfig(LeastPrefixedTextColumns));
  }
  SetRunLogMode(RunModeName(choice.mode));

  ReadConfiguration();
  BuildStyleTemplates();
  RunChosenMode(choice);
}
