/*
 * Gathers output in one buffer shared by the whole program and decides when it goes to file
 * descriptor 1. The write functions end in Collect, most by way of CollectCodePage437, which turns
 * bytes into UTF-8 when the screen wants it. Collect drops the bytes when silenced, else hands
 * them to a capture, else buffers them and flushes according to the kind of output found at the
 * first buffered write.
 */
#include "platform/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/utf8_char.h"

namespace {

enum class OutputKind { kUnknown, kTerminal, kStream, kFile };

struct ConsoleOutput {
  OutputKind kind = OutputKind::kUnknown;
  std::string buffer;
  std::string* capture = nullptr;
  bool silenced = false;
  bool utf8 = false;  // the screen speaks UTF-8
};
ConsoleOutput console;

constexpr std::size_t kFlushThreshold = 64 * 1024;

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

// On a UTF-8 screen each byte from firstGlyph up is its code page 437
// character; the bytes below it (escape sequences and control bytes, where
// that is 128) pass unchanged.
void CollectCodePage437(std::string_view bytes, unsigned char firstGlyph) {
  if (!console.utf8) {
    Collect(bytes);
    return;
  }
  std::string utf8;
  utf8.reserve(bytes.size());
  // Unsigned, since as a signed char a byte from 128 up would be negative, compare below
  // firstGlyph and pass unconverted.
  for (unsigned char b : bytes) {
    if (b < firstGlyph) {
      utf8 += static_cast<char>(b);
    } else {
      AppendUtf8Char(utf8, cp437::kGlyphs[b]);
    }
  }
  Collect(utf8);
}

constexpr unsigned char kFirstHighByte = 0x80;

}  // namespace

void ConsoleWrite(std::string_view text) { CollectCodePage437(text, kFirstHighByte); }

void ConsoleWrite(char byte) { CollectCodePage437(std::string_view(&byte, 1), kFirstHighByte); }

void ConsoleUseUtf8(bool on) { console.utf8 = on; }

bool ConsoleUsesUtf8() { return console.utf8; }

void ConsoleWriteUtf8(std::string_view utf8) { Collect(utf8); }

// With 0 as the first glyph even byte 27 is looked up on a UTF-8 screen, so text with escape
// sequences belongs in ConsoleWrite.
void ConsoleWriteGlyphs(std::string_view text) { CollectCodePage437(text, 0); }

void ConsoleWriteNumber(long value) { Collect(std::to_string(value)); }

void ConsoleFlush() {
  if (console.buffer.empty()) return;
  // The buffer is emptied before the write, so a later flush, even after a failed write, does not
  // send these bytes again.
  std::string pending;
  pending.swap(console.buffer);
  int error = WriteAll(STDOUT_FILENO, pending);
  if (error != 0) EndOnFileError(error, FileRole::kConsole, FileOp::kWrite);
}

void ConsoleFlushBeforeKey() {
  // A kind still unknown means nothing was buffered yet, and the flush returns at once.
  if (console.kind != OutputKind::kFile) ConsoleFlush();
}

void ConsoleSilence(bool dropCollected) {
  console.silenced = true;
  if (dropCollected) console.buffer.clear();
}

// The caller keeps ownership of sink, which must live until ConsoleCaptureEnd; bytes buffered
// earlier stay in the buffer.
void ConsoleCaptureBegin(std::string* sink) { console.capture = sink; }

void ConsoleCaptureEnd() { console.capture = nullptr; }
