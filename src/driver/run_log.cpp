#include "driver/run_log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/escaped_text.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/log_line.h"
#include "platform/paths.h"

namespace {

struct RunLog {
  std::string path;
  std::vector<std::string> params;
  std::string mode = "usage";
};
RunLog runLog;

// The C library's words for an error; the program never sets a locale, so
// they are the C locale's.
std::string ErrorWords(int systemError) { return systemError != 0 ? std::strerror(systemError) : "unknown error"; }

std::string SignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGQUIT: return "SIGQUIT";
    case SIGUSR1: return "SIGUSR1";
    case SIGUSR2: return "SIGUSR2";
    case SIGALRM: return "SIGALRM";
    default: return std::to_string(signalNumber);
  }
}

std::string RuntimeErrorWords(const EndReason& reason) {
  char where[64];
  std::snprintf(where, sizeof where, "run-time error %03d at %04X:%04X", reason.errorNumber,
                static_cast<unsigned>(reason.role), static_cast<unsigned>(reason.op));
  return std::string(where) + " (" + ErrorWords(reason.systemError) + ")";
}

// A short write to a regular file (a full disk) would leave part of a
// line, for the next run's line to be glued to: it is taken back, unless
// another node has appended behind it since.
void TakeBackShortWrite(int fd, std::size_t written) {
  off_t end = Files().Lseek(fd, 0, SEEK_CUR);
  struct stat info {};
  if (end < static_cast<off_t>(written) || Files().Fstat(fd, &info) != 0) return;
  if (!S_ISREG(info.st_mode) || info.st_size != end) return;
  (void)Files().Ftruncate(fd, end - static_cast<off_t>(written));
}

void AppendLogLine(int exitCode) {
  WriteLogLine(runLog.path,
               RunLogLine(LogTimeNow(), static_cast<long>(getpid()), runLog.mode, runLog.params, exitCode, NotedEnd()));
}

}  // namespace

void StartRunLog(const std::string& path, const std::vector<std::string>& params,
                 const std::vector<std::string>& runFiles) {
  for (const std::string& file : runFiles) {
    if (file.empty() || !NamesSameFile(path, file)) continue;
    // A line appended to the quote would make check mode keep it; one
    // appended to QUOTES.CRC, the message or the configuration spoils them.
    (void)WriteAll(STDERR_FILENO, "citemakr: --log=" + TerminalEscaped(path) + " names a file the run uses (" +
                                      TerminalEscaped(file) + "); nothing is logged\n");
    return;
  }
  runLog.path = path;
  runLog.params = params;
  SetEndReporter(AppendLogLine);
}

void SetRunLogMode(std::string_view mode) { runLog.mode = std::string(mode); }

void WriteLogLine(const std::string& path, std::string_view line) {
  // O_NONBLOCK: a FIFO that no one reads must not hold the node at its end.
  int fd = Files().Open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return;
  // One write, so that the line lands whole between other nodes' lines;
  // whatever goes wrong here must not change how the run ends.
  ssize_t written;
  do {
    written = Files().Write(fd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  if (written > 0 && static_cast<std::size_t>(written) < line.size()) {
    TakeBackShortWrite(fd, static_cast<std::size_t>(written));
  }
  Files().Close(fd);
}

std::string EndReasonText(const EndReason& reason) {
  switch (reason.cause) {
    case EndCause::kNone: return "ended";
    case EndCause::kUsage: return "usage text shown";
    case EndCause::kHelp: return "help shown";
    case EndCause::kVersion: return "version shown";
    case EndCause::kBadOption: return "bad option: " + reason.detail;
    case EndCause::kQuoteWritten:
      return reason.detail.empty() ? "quote written" : "quote written (" + reason.detail + ")";
    case EndCause::kNoStyle: return "no style taken (ESC)";
    case EndCause::kAnsweredN: return "caller answered N";
    case EndCause::kMessageNotOpened: return "cannot open the message file: " + ErrorWords(reason.systemError);
    case EndCause::kQuoteNotCreated: return "cannot create the quote file: " + ErrorWords(reason.systemError);
    case EndCause::kQuoteWouldReplace:
      return "cannot create the quote file: its name is that of the message, CITEMAKR.CFG or QUOTES.CRC";
    case EndCause::kQuoteKept: return "quote kept (changed)";
    case EndCause::kQuoteKeptNoRecord: return "quote kept (no QUOTES.CRC)";
    case EndCause::kQuoteDeleted: return "quote deleted (unchanged)";
    case EndCause::kNoQuoteFile: return "no quote file";
    case EndCause::kColorsSaved: return "colours saved";
    case EndCause::kColorsNotSaved: return "colours not saved";
    case EndCause::kConfigUnderstood: return "configuration understood";
    case EndCause::kConfigProblems: return "configuration has problems";
    case EndCause::kCtrlC: return "Ctrl-C";
    case EndCause::kEndOfInput: return "end of input";
    case EndCause::kNoKey: return "no key for " + reason.detail + " seconds";
    case EndCause::kSignal: return "signal " + SignalName(reason.signalNumber);
    case EndCause::kRuntimeError: return RuntimeErrorWords(reason);
  }
  return "ended";
}

std::string RunLogLine(std::string_view time, long pid, std::string_view mode, const std::vector<std::string>& params,
                       int exitCode, const EndReason& reason) {
  return ComposeLogLine(time, pid, mode, params, exitCode, EndReasonText(reason));
}

std::string LogTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return "0000-00-00T00:00:00+00:00";
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  long offset = local.tm_gmtoff / 60;
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  char zone[40];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", sign, offset / 60, offset % 60);
  return std::string(text) + zone;
}
