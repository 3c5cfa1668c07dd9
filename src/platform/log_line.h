// The run log's line: TIME, PID, MODE, ARGS, EXIT and REASON joined by
// tabs and ended by LF, at most kMaxLogLineBytes long, in a form that can
// be taken apart again whatever bytes the parameters held.
//
// ARGS and REASON are in the log's escaped form (platform/escaped_text.h):
// "\xHH" for control bytes, C1 and bidi controls and bytes 128 to 159
// that are not part of a UTF-8 character, "\\" for a backslash. In ARGS
// the parameters are joined by blanks, and one that is empty or holds a
// blank, a tab or '"' is written in double quotes (a '"' inside as
// "\x22"). A field cut to fit ends in kLogCutMark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A whole line of this size or less reaches a FIFO in one piece (PIPE_BUF).
inline constexpr std::size_t kMaxLogLineBytes = 4096;
inline constexpr std::string_view kLogCutMark = " \u2026";

// bytes in the escaped form.
std::string LogEscaped(std::string_view bytes);
// The parameters as ARGS: escaped, quoted where needed, joined by blanks.
std::string LogArguments(const std::vector<std::string>& params);

// The whole line, LF included; ARGS and REASON are cut to fit.
std::string ComposeLogLine(std::string_view time, long pid, std::string_view mode,
                           const std::vector<std::string>& params, int exitCode, std::string_view reason);
