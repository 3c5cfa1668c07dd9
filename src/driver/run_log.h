// The run's log line (--log): TIME, PID, MODE, ARGS, EXIT and REASON
// joined by tabs, appended as the run ends with one write on a file opened
// for appending, so that nodes sharing the file never mix their lines. A
// log that cannot be written is left unwritten: the caller's reply matters
// more than the sysop's log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/end_reason.h"

// From now on, the run's end appends its line to the file at path;
// unless path names one of runFiles (the message, the quote, ...), which
// the line would change: then nothing is logged, and standard error says
// so once.
void StartRunLog(const std::string& path, const std::vector<std::string>& params,
                 const std::vector<std::string>& runFiles);
// "quote", "check", "setup", "usage" or "help"; "usage" until set.
void SetRunLogMode(std::string_view mode);

// Appends line to the file at path with one write; a write cut short on
// a regular file is taken back, so that no part of a line stays.
void WriteLogLine(const std::string& path, std::string_view line);

// The reason in the log's words ("quote written", "signal SIGHUP", ...).
std::string EndReasonText(const EndReason& reason);
// The whole line, LF included, as ComposeLogLine makes it; time is ISO
// 8601 with its UTC offset.
std::string RunLogLine(std::string_view time, long pid, std::string_view mode, const std::vector<std::string>& params,
                       int exitCode, const EndReason& reason);
// The local time now, as "2026-12-22T21:05:09+01:00".
std::string LogTimeNow();
