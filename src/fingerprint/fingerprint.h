// The quote file's fingerprint (a CRC-32 kept in QUOTES.CRC) and check mode.
#pragma once

#include <cstdint>
#include <string>

#include "fingerprint/parallel_fold.h"
#include "platform/files.h"

// The record file, always in the current directory.
inline constexpr char kRecordFileName[] = "QUOTES.CRC";

// How FingerprintFile opens the file. Check mode opens the quote for
// reading and writing (a quote made read-only meanwhile stops it with 103).
enum class FingerprintOpen { kReadWrite, kReadOnly };

// The fingerprint text (8 upper-case hex digits) of the whole file at path.
// The file is never changed. When the open fails the program ends with
// run-time error 103, and a failed read or close ends it with that
// operation's error. A large file is read and folded in parts on threads
// (parallel_fold.h).
std::string FingerprintFile(const std::string& path, FingerprintOpen open = FingerprintOpen::kReadWrite,
                            const FoldThreads& threads = {});

struct QuoteFingerprint {
  std::string text;
  // False when the file was seen to change while it was read in parts:
  // text is then of no state the file was ever in.
  bool steady = true;
};
// FingerprintFile, and whether the file stood still while it was read.
QuoteFingerprint FingerprintQuote(const std::string& path, FingerprintOpen open, const FoldThreads& threads);

// Has writer fold the fingerprint's CRC over every block it writes, so
// that when its file is closed, writer.foldedValue is the file's
// fingerprint without reading it back.
void FoldFingerprint(ByteWriter& writer);

// Stores the fingerprint of a quote file, the CRC folded over all of its
// bytes as they were written, in QUOTES.CRC.
void WriteFingerprintRecord(std::uint32_t quoteCrc);
