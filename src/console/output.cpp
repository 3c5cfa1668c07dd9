/*
 * Gathers console text in one buffer and writes it to standard output at 64 KiB, after each piece
 * on a terminal, or on an explicit flush. The ConsoleWrite functions all go through Collect, which
 * drops text once silenced, else hands it to the capture string, else buffers it.
 */
#include "console/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/exit.h"
#include "console/file_system.h"
#include "console/files.h"

namespace {

enum class OutputKind { kUnknown, kTerminal, kStream, kFile };

struct ConsoleOutput {
  OutputKind kind = OutputKind::kUnknown;
  std::string buffer;
  std::string* capture = nullptr;
  bool silenced = false;
};
ConsoleOutput console;

constexpr std::size_t kFlushThreshold = 64 * 1024;

// A pipe, or an fstat that fails on something other than a terminal, counts as a stream.
OutputKind DetectKind() {
  struct stat info {};
  if (Files().Fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode)) return OutputKind::kFile;
  if (isatty(STDOUT_FILENO)) return OutputKind::kTerminal;
  return OutputKind::kStream;
}

void Collect(std::string_view bytes) {
  if (console.silenced) return;
  if (console.capture != nullptr) {
    console.capture->append(bytes);
    return;
  }
  if (console.kind == OutputKind::kUnknown) console.kind = DetectKind();
  console.buffer.append(bytes);
  if (console.kind == OutputKind::kTerminal || console.buffer.size() >= kFlushThreshold) {
    ConsoleFlush();
    EndIfSignalled();  // a hang-up or SIGTERM while a screen is drawn
  }
}

}  // namespace

void ConsoleWrite(std::string_view text) { Collect(text); }

void ConsoleWrite(char byte) { Collect(std::string_view(&byte, 1)); }

void ConsoleWriteNumber(long value) { Collect(std::to_string(value)); }

void ConsoleFlush() {
  if (console.buffer.empty()) return;
  std::string pending;
  // Emptied before the write, so a flush during the error exit cannot send these bytes again.
  pending.swap(console.buffer);
  int error = WriteAll(STDOUT_FILENO, pending);
  if (error != 0) EndOnFileError(error, FileRole::kConsole, FileOp::kWrite);
}

void ConsoleFlushBeforeKey() {
  // An unknown kind means nothing was buffered yet, so the flush returns at once.
  if (console.kind != OutputKind::kFile) ConsoleFlush();
}

// Without dropCollected, text gathered earlier still goes out at the next flush.
void ConsoleSilence(bool dropCollected) {
  console.silenced = true;
  if (dropCollected) console.buffer.clear();
}

// The sink is borrowed and must live until ConsoleCaptureEnd.
void ConsoleCaptureBegin(std::string* sink) { console.capture = sink; }

void ConsoleCaptureEnd() { console.capture = nullptr; }
