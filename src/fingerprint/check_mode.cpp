// Check mode: after the BBS's editor has run, an unchanged quote file means
// the reply was abandoned, so it goes. Either way a record is used once.
#include "fingerprint/check_mode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "fingerprint/fingerprint.h"
#include "platform/end_reason.h"
#include "platform/exit.h"
#include "platform/file_exists.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {

// The first line of QUOTES.CRC (up to CR, byte 26 or the end, at most 255
// bytes), read and closed. Closing a read-only file cannot lose anything,
// so a failed close is ignored.
std::string ReadStoredFingerprint() {
  TextReader reader;
  int err = OpenTextFile(kRecordFileName, FileRole::kRecord, reader);
  if (err != 0) EndOnFileError(err, FileRole::kRecord, FileOp::kOpen);
  std::string line = ReadRecordLine(reader);
  if (reader.fd >= 0) {
    Files().Close(reader.fd);
    reader.fd = -1;
  }
  return line;
}

// Only a plain quote file goes: never a link (whatever it leads to), and
// never the configuration or QUOTES.CRC under another name, however the record
// came to match them.
bool MayDeleteQuote(const std::string& quotePath, const std::string& configPath) {
  struct stat quote {};
  if (Files().Lstat(quotePath.c_str(), &quote) != 0 || !S_ISREG(quote.st_mode)) return false;
  for (const char* kept : {configPath.c_str(), kRecordFileName}) {
    struct stat other {};
    if (Files().Stat(kept, &other) == 0 && SameFile(quote, other)) return false;
  }
  return true;
}

}  // namespace

std::string ReadRecordLine(TextReader& record) {
  std::string line;
  ReadTextLine(record, line, 255);
  return line;
}

void RunCheckMode(const std::string& quotePath, const std::string& configPath, const FoldThreads& threads) {
  // No quote file: nothing to judge, and the record may belong to a quote
  // that is still to come back, so it stays.
  if (!FileExists(quotePath)) {
    NoteEnd(EndCause::kNoQuoteFile);
    return;
  }
  QuoteFingerprint current = FingerprintQuote(quotePath, FingerprintOpen::kReadWrite, threads);
  NoteEnd(EndCause::kQuoteKeptNoRecord);
  if (FileExists(kRecordFileName)) {
    // A quote seen to change while it was read is a changed one.
    bool unchanged = current.steady && ReadStoredFingerprint() == current.text;
    bool deleted = unchanged && MayDeleteQuote(quotePath, configPath);
    if (deleted && Files().Unlink(quotePath.c_str()) != 0) EndOnFileError(errno, FileRole::kQuote, FileOp::kDelete);
    NoteEnd(deleted ? EndCause::kQuoteDeleted : EndCause::kQuoteKept);
  }
  // A fingerprint is used once; a missing record is no fault here.
  Files().Unlink(kRecordFileName);
}
