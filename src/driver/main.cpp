// citemakr: quotes a BBS message in one of ten framed styles, checks
// afterwards whether the quote was left untouched, and sets its colors.
#include <string>
#include <vector>

#include "config/check_config.h"
#include "config/config.h"
#include "driver/command_line_answers.h"
#include "driver/run_chosen_mode.h"
#include "driver/run_log.h"
#include "driver/run_mode.h"
#include "options/command_line.h"
#include "options/program_options.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "platform/output.h"
#include "quote/styles/prefixed_reflow.h"
#include "quote/styles/run_context.h"
#include "quote/styles/style_table.h"

int main(int argc, char** argv) {
  // Reading the command line touches nothing, so it comes first: --help,
  // --version and a bad option are answered before CITEMAKR.CFG is read.
  ProgramOptions options;
  CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options);
  RunChoice choice = ChooseRunMode(line.params);
  ConfigFile configFile = ConfigFileOf(options);
  ConsoleInit();
  ConsoleUseUtf8(options.screenCharset == Charset::kUtf8);
  SetKeyWaitLimit(options.idleTimeoutSeconds);
  if (!options.logPath.empty()) {
    StartRunLog(options.logPath, line.params, FilesOfTheRun(choice, configFile));
  }
  AnswerCommandLine(line);
  // Before ReadConfiguration, which it does itself line by line: the
  // report is the point, and it draws no screen.
  if (options.checkConfig) {
    SetRunLogMode("check-config");
    if (options.width != kDefaultWidth) ConsoleWrite(DescribeWindow(options.width));
    EndProgram(RunCheckConfig(configFile, LeastPrefixedTextColumns));
  }
  SetRunLogMode(RunModeName(choice.mode));

  // Everything below takes the run's one context.
  const RunContext run = MakeRunContext(options, ReadConfiguration(configFile));
  RunChosenMode(run, choice);
}
