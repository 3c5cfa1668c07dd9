// citemakr: quotes a BBS message in one of ten framed styles, checks
// afterwards whether the quote was left untouched, and sets its colors.
#include <string>
#include <vector>

#include "config/config.h"
#include "console/cp437.h"
#include "console/exit.h"
#include "console/output.h"
#include "driver/quote_dialogue.h"
#include "driver/run_mode.h"
#include "fingerprint/fingerprint.h"
#include "quote/templates.h"
#include "screens/color_setup.h"

namespace {

[[noreturn]] void EndWithUsage() {
  ConsoleWrite(
      "CiteMaker!  Version 2.3\r\n"
      "\r\n"
      "Usage: CITEMAKR [input msg] [output quoted text]  for normal quoting.\r\n"
      "       CITEMAKR [output quoted text] [/C]  to test for aborted messages.\r\n"
      "       CITEMAKR [/S]  to setup CiteMaker! quoting colors.\r\n"
      "\r\n"
      "Command Line Parameters Are Incorrect.  Please Inform Your Sysop.\r\n"_cp);
  EndProgram(1);
}

}  // namespace

int main(int argc, char** argv) {
  ConsoleInit();
  ReadConfiguration();
  BuildStyleTemplates();

  RunChoice choice = ChooseRunMode(std::vector<std::string>(argv + 1, argv + argc));
  switch (choice.mode) {
    case RunMode::kUsageError: EndWithUsage();
    case RunMode::kSetup: RunColorSetup(); break;
    case RunMode::kCheck: RunCheckMode(choice.quotePath); break;
    case RunMode::kQuote: EndProgram(RunQuoteMode(choice.messagePath, choice.quotePath));
  }
  EndProgram(0);
}
