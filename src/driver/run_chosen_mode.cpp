/*
 * Hands the run to the chosen mode; modes that come back without a code of their own end with exit
 * code 0.
 */
#include "driver/run_chosen_mode.h"

#include "config/config.h"
#include "driver/exit_program.h"
#include "driver/quote_dialogue.h"
#include "fingerprint/check_mode.h"
#include "fingerprint/fingerprint.h"
#include "platform/end_reason.h"
#include "screens/color_setup.h"

void RunChosenMode(const RunContext& run, const RunChoice& choice) {
  switch (choice.mode) {
    // No break: ExitProgram ends the run, so control cannot fall into the setup case.
    case RunMode::kUsageError: ExitProgram(1);
    case RunMode::kSetup: {
      NoteEnd(EndCause::kColorsNotSaved);  // until the sysop saves
      ColorSet colors = run.config.colors;
      RunColorSetup(colors, run.configFile.path);
      break;
    }
    case RunMode::kCheck: RunCheckMode(choice.quotePath, run.configFile.path, {run.threads}); break;
    case RunMode::kQuote: ExitProgram(RunQuoteMode(run, choice.messagePath, choice.quotePath));
  }
  ExitProgram(0);
}
