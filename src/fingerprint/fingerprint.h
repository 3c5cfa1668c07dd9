// The quote file's fingerprint (a CRC-32 kept in QUOTES.CRC) and check mode.
#pragma once

#include <string>

#include "console/files.h"

// The record file, always in the current directory.
inline constexpr char kRecordFileName[] = "QUOTES.CRC";

// The fingerprint text (8 upper-case hex digits) of the whole file at path.
// The file is opened for reading and writing, though never changed; when
// that open fails the program ends with run-time error 103, and a failed
// read or close ends it with that operation's error.
std::string FingerprintFile(const std::string& path);

// The line of a QUOTES.CRC record that check mode compares, whole, with
// the fingerprint text: up to the first CR, byte 26 or the end, at most
// 255 bytes.
std::string ReadRecordLine(TextReader& record);

// Stores the fingerprint of the file at quotePath in QUOTES.CRC.
void WriteFingerprintRecord(const std::string& quotePath);

// Deletes the quote file when it is unchanged since its fingerprint was
// stored, then deletes QUOTES.CRC.
void RunCheckMode(const std::string& quotePath);
