// Check mode: after the BBS's editor has run, an unchanged quote file means
// the reply was abandoned, so it goes. Either way a record is used once.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/end_reason.h"
#include "console/exit.h"
#include "console/files.h"
#include "console/utilities.h"
#include "fingerprint/fingerprint.h"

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
    ::close(reader.fd);
    reader.fd = -1;
  }
  return line;
}

}  // namespace

std::string ReadRecordLine(TextReader& record) {
  std::string line;
  ReadTextLine(record, line, 255);
  return line;
}

void RunCheckMode(const std::string& quotePath) {
  // No quote file: nothing to judge, and the record may belong to a quote
  // that is still to come back, so it stays.
  if (!FileExists(quotePath)) {
    NoteEnd(EndCause::kNoQuoteFile);
    return;
  }
  std::string current = FingerprintFile(quotePath);
  NoteEnd(EndCause::kQuoteKeptNoRecord);
  if (FileExists(kRecordFileName)) {
    bool unchanged = ReadStoredFingerprint() == current;
    if (unchanged && ::unlink(quotePath.c_str()) != 0) EndOnFileError(errno, FileRole::kQuote, FileOp::kDelete);
    NoteEnd(unchanged ? EndCause::kQuoteDeleted : EndCause::kQuoteKept);
  }
  // A fingerprint is used once; a missing record is no fault here.
  ::unlink(kRecordFileName);
}
