/*
 * Opens the message first, so that one that cannot be opened ends the run with code 2 before the
 * question is asked. One QuoteSession then carries the paths, the open file and the last key
 * through the menu loop into the quote job. The end of a finished dialogue is noted only after the
 * job has returned.
 */
#include "driver/quote_dialogue.h"

#include "config/config.h"
#include "driver/exit_program.h"
#include "platform/ansi.h"
#include "platform/control_bytes.h"
#include "platform/cp437.h"
#include "platform/end_reason.h"
#include "platform/keys.h"
#include "platform/output.h"
#include "quote/message/message_reader.h"
#include "quote/output/quote_job.h"
#include "screens/boxes.h"
#include "screens/menu.h"
#include "screens/preview.h"
#include "screens/select_lines.h"

namespace {

// Only ASCII a to z change, so 'a' (97) gives 'A' (65) while digits and ESC pass through.
char UpperKey(unsigned char key) { return static_cast<char>(key >= 'a' && key <= 'z' ? key - 32 : key); }

bool IsStyleKey(const RunContext& run, char key) {
  if (key >= '1' && key <= '8') return true;
  return (key == 'A' || key == 'B') && IsCustomStyleDefined(run.config, key);
}

// The menu's key loop; true when a style was taken, false after ESC.
bool RunMenuLoop(QuoteSession& session) {
  for (;;) {
    char key = UpperKey(GetKey());
    session.chosenStyle = key;
    if (IsStyleKey(*session.run, key)) {
      ConsoleWrite(key);
      // In preview a style key only shows the style, and the loop waits for the next key.
      if (!session.previewMode) return true;
      RunPreview(session);
      continue;
    }
    switch (key) {
      case 'S': SelectLines(session); break;
      case 'P': StartPreview(session); break;
      case 'I': ShowInformation(session); break;
      case 'H': ShowHelp(session); break;
      case kEsc:
        if (!session.previewMode) return false;
        EndPreview(session);
        break;
      default: break;
    }
  }
}

}  // namespace

int RunQuoteMode(const RunContext& run, const std::string& messagePath, const std::string& quotePath) {
  QuoteSession session;
  session.run = &run;
  session.messagePath = messagePath;
  session.quotePath = quotePath;
  if (int error = OpenMessageFile(messagePath, run.options, session.messageFile); error != 0) {
    NoteEnd(EndCause::kMessageNotOpened, error);
    ExitProgram(2);
  }
  bool lfLineEnds = ReadsLfByItsLineEnds(session.messageFile, run.options);

  ClearScreen();
  ConsoleWrite("Do you want to quote the message? [Y/n]:"_cp);
  // Any key other than N or n counts as yes.
  if (UpperKey(GetKey()) == 'N') {
    NoteEnd(EndCause::kAnsweredN);
    ExitProgram(2);
  }

  DrawMenuScreen(session);
  bool styleTaken = RunMenuLoop(session);
  ResetColors();
  ClearScreen();
  if (styleTaken) RunQuoteJob(session);
  EndReason reason;
  reason.cause = styleTaken ? EndCause::kQuoteWritten : EndCause::kNoStyle;
  // Ends up in the log as "quote written (LF line ends)".
  if (styleTaken && lfLineEnds) reason.detail = "LF line ends";
  NoteEnd(reason);
  return 0;
}
