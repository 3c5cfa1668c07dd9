// Writing whole byte strings to a descriptor, and cp437term's own
// failure messages on standard error.
#pragma once

#include <string_view>

// Writes all of bytes, retrying after short writes and interruptions.
// Returns 0, or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes);

// "cp437term: what: <system error text>" on standard error.
void ReportSystemError(std::string_view what, int systemError);
// "cp437term: text" on standard error.
void ReportMessage(std::string_view text);
