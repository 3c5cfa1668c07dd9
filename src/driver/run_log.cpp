#include "driver/run_log.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/caret_form.h"
#include "platform/file_system.h"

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

void AppendLogLine(int exitCode) {
  std::string line = RunLogLine(LogTimeNow(), static_cast<long>(getpid()), runLog.mode, runLog.params, exitCode,
                                NotedEnd());
  // O_NONBLOCK: a FIFO that no one reads must not hold the node at its end.
  int fd = Files().Open(runLog.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return;
  // One write, so that the line lands whole between other nodes' lines;
  // whatever goes wrong here must not change how the run ends.
  ssize_t written;
  do {
    written = Files().Write(fd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  Files().Close(fd);
}

}  // namespace

void StartRunLog(const std::string& path, const std::vector<std::string>& params) {
  runLog.path = path;
  runLog.params = params;
  SetEndReporter(AppendLogLine);
}

void SetRunLogMode(std::string_view mode) { runLog.mode = std::string(mode); }

std::string EndReasonText(const EndReason& reason) {
  switch (reason.cause) {
    case EndCause::kNone: return "ended";
    case EndCause::kUsage: return "usage text shown";
    case EndCause::kHelp: return "help shown";
    case EndCause::kVersion: return "version shown";
    case EndCause::kBadOption: return "bad option: " + CaretForm(reason.detail);
    case EndCause::kQuoteWritten: return reason.detail.empty() ? "quote written" : "quote written (" + reason.detail + ")";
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
    case EndCause::kCtrlC: return "Ctrl-C";
    case EndCause::kEndOfInput: return "end of input";
    case EndCause::kSignal: return "signal " + SignalName(reason.signalNumber);
    case EndCause::kRuntimeError: return RuntimeErrorWords(reason);
  }
  return "ended";
}

std::string RunLogLine(std::string_view time, long pid, std::string_view mode, const std::vector<std::string>& params,
                       int exitCode, const EndReason& reason) {
  std::string args;
  for (const std::string& param : params) {
    if (!args.empty()) args += ' ';
    args += CaretForm(param);
  }
  std::string line(time);
  line.append("\t").append(std::to_string(pid)).append("\t").append(mode);
  line.append("\t").append(args).append("\t").append(std::to_string(exitCode));
  line.append("\t").append(EndReasonText(reason)).append("\n");
  return line;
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
