// Why the run ended, for the one who reports it (the run's log). The paths
// that end a run note why just before they end it; the exit path then
// hands the reason and the exit code to the end reporter, once.
#pragma once

#include <string>

enum class EndCause {
  kNone,
  kUsage,         // the usage text
  kHelp,          // --help
  kVersion,       // --version
  kBadOption,     // detail: the word
  kQuoteWritten,  // detail: how the message was read, when not as usual
  kNoStyle,       // ESC in the menu
  kAnsweredN,
  kMessageNotOpened,   // systemError
  kQuoteNotCreated,    // systemError
  kQuoteWouldReplace,  // the quote's name is the message's, CITEMAKR.CFG or QUOTES.CRC
  kQuoteKept,
  kQuoteKeptNoRecord,
  kQuoteDeleted,
  kNoQuoteFile,
  kColorsSaved,
  kColorsNotSaved,
  kConfigUnderstood,  // --check-config found nothing wrong
  kConfigProblems,    // --check-config reported a problem (exit code 3)
  kCtrlC,
  kEndOfInput,
  kSignal,        // signalNumber
  kNoKey,         // detail: the seconds of --idle-timeout that passed without a key
  kRuntimeError,  // errorNumber, role, op, systemError
};

struct EndReason {
  EndCause cause = EndCause::kNone;
  int systemError = 0;  // the errno of the failure, 0 when none is known
  int signalNumber = 0;
  int errorNumber = 0;  // the run-time error's number and location
  int role = 0;
  int op = 0;
  std::string detail;
};

void NoteEnd(EndCause cause, int systemError = 0);
void NoteEnd(const EndReason& reason);
const EndReason& NotedEnd();

// Called with the exit code as the program ends, at most once. It must
// not end the program itself, and nothing it does can fail the run.
using EndReporter = void (*)(int exitCode);
void SetEndReporter(EndReporter reporter);
// The exit path's call: runs the reporter, the first time only.
void ReportEnd(int exitCode);
