// The quote file's fingerprint (a CRC-32 kept in QUOTES.CRC) and check mode.
#pragma once

#include <string>

#include "console/files.h"

// The record file, always in the current directory.
inline constexpr char kRecordFileName[] = "QUOTES.CRC";

// How FingerprintFile opens the file. Check mode opens the quote for
// reading and writing (a quote made read-only meanwhile stops it with 103);
// the quote job reads back the file it has just written, which a umask
// without the owner's write bit would otherwise turn into that error.
enum class FingerprintOpen { kReadWrite, kReadOnly };

// The fingerprint text (8 upper-case hex digits) of the whole file at path.
// The file is never changed. When the open fails the program ends with
// run-time error 103, and a failed read or close ends it with that
// operation's error.
std::string FingerprintFile(const std::string& path, FingerprintOpen open = FingerprintOpen::kReadWrite);

// The line of a QUOTES.CRC record that check mode compares, whole, with
// the fingerprint text: up to the first CR, byte 26 or the end, at most
// 255 bytes.
std::string ReadRecordLine(TextReader& record);

// Stores the fingerprint of the file at quotePath in QUOTES.CRC.
void WriteFingerprintRecord(const std::string& quotePath);

// Deletes the quote file when it is unchanged since its fingerprint was
// stored, then deletes QUOTES.CRC.
void RunCheckMode(const std::string& quotePath);
