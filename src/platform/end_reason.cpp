/*
 * Keeps the latest reason, each NoteEnd replacing the earlier one whole, and passes the exit code
 * to the reporter once.
 */
#include "platform/end_reason.h"

namespace {

EndReason noted;
EndReporter reporter = nullptr;
bool reported = false;

}  // namespace

void NoteEnd(EndCause cause, int systemError) {
  EndReason reason;
  reason.cause = cause;
  reason.systemError = systemError;
  noted = reason;
}

void NoteEnd(const EndReason& reason) { noted = reason; }

const EndReason& NotedEnd() { return noted; }

void SetEndReporter(EndReporter newReporter) { reporter = newReporter; }

void ReportEnd(int exitCode) {
  if (reported || reporter == nullptr) return;
  // Set before the call, so a ReportEnd reached from the reporter returns at once.
  reported = true;
  reporter(exitCode);
}
