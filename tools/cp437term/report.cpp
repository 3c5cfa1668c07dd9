// Whole writes and short failure messages.
#include "report.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

void ReportMessage(std::string_view text) {
  std::string line = "cp437term: ";
  line += text;
  line += '\n';
  // Nowhere left to report a failure to report.
  (void)WriteAll(STDERR_FILENO, line);
}

void ReportSystemError(std::string_view what, int systemError) {
  std::string text(what);
  text += ": ";
  text += std::strerror(systemError);
  ReportMessage(text);
}
