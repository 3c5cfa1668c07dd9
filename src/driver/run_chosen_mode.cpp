/*
 * Runs the mode chosen from the command line and then ends the program, with the code RunQuoteMode
 * returns or with 0 after setup and a check that comes back.
 */
#include "driver/run_chosen_mode.h"

#include "config/config.h"
#include "driver/exit_program.h"
#include "driver/quote_dialogue.h"
#include "fingerprint/fingerprint.h"
#include "platform/end_reason.h"
#include "screens/color_setup.h"
#include "fingerprint/check_mode.h"
#include "options/program_options.h"

void RunChosenMode(const RunChoice& choice) {
  switch (choice.mode) {
    // Needs no break, as ExitProgram does not return; the same holds for kQuote.
    case RunMode::kUsageError: ExitProgram(1);
    case RunMode::kSetup:
      NoteEnd(EndCause::kColorsNotSaved);  // until the sysop saves
      RunColorSetup();
      break;
    case RunMode::kCheck: RunCheckMode(choice.quotePath, ConfigurationPath(), {RunThreads()}); break;
    case RunMode::kQuote: ExitProgram(RunQuoteMode(choice.messagePath, choice.quotePath));
  }
  ExitProgram(0);
}
