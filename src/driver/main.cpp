// citemakr: quotes a BBS message in one of ten framed styles, checks
// afterwards whether the quote was left untouched, and sets its colors.
#include <string>
#include <vector>

#include "config/config.h"
#include "console/exit.h"
#include "console/output.h"
#include "driver/exit_program.h"
#include "driver/quote_dialogue.h"
#include "driver/run_mode.h"
#include "fingerprint/fingerprint.h"
#include "options/program_options.h"
#include "quote/templates.h"
#include "screens/color_setup.h"

int main(int argc, char** argv) {
  ConsoleInit();
  ConsoleUseUtf8(Options().screenCharset == Charset::kUtf8);
  ReadConfiguration();
  BuildStyleTemplates();

  RunChoice choice = ChooseRunMode(std::vector<std::string>(argv + 1, argv + argc));
  switch (choice.mode) {
    case RunMode::kUsageError: ExitProgram(1);
    case RunMode::kSetup: RunColorSetup(); break;
    case RunMode::kCheck: RunCheckMode(choice.quotePath); break;
    case RunMode::kQuote: ExitProgram(RunQuoteMode(choice.messagePath, choice.quotePath));
  }
  ExitProgram(0);
}
