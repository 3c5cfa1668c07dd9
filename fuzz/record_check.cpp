// The fingerprint's arithmetic and check mode's comparison of QUOTES.CRC
// with a fingerprint text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fingerprint/check_mode.h"
#include "fingerprint/crc32.h"
#include "fingerprint/fingerprint.h"
#include "fuzz_checks.h"
#include "platform/files.h"
#include "reference_text.h"

namespace {

// The yardstick for the block form: each byte goes through UpdateCrc on its own, and the cast
// keeps one of 0x80 or more from turning negative where char is signed.
std::uint32_t BytewiseCrc(std::uint32_t crc, std::string_view bytes) {
  for (char c : bytes) crc = UpdateCrc(crc, static_cast<unsigned char>(c));
  return crc;
}

// split must not exceed the payload's size, since substr throws past the end.
std::string CheckCrc(std::string_view payload, std::size_t split) {
  std::uint32_t slow = BytewiseCrc(0, payload);
  if (UpdateCrcBlock(0, payload) != slow) return "the fast CRC differs from the byte-wise one";
  // Started from a value left by earlier bytes, at any alignment.
  std::uint32_t front = UpdateCrcBlock(0, payload.substr(0, split));
  if (UpdateCrcBlock(front, payload.substr(split)) != slow) {
    return "the fast CRC in two parts (split at " + std::to_string(split) + ") differs";
  }
  std::string text = FormatHex8(slow);
  // Leading zeros have to stay: 26 must come out as 0000001A, because the length is checked as
  // well as the value read back.
  if (text.size() != 8 || text.find_first_not_of("0123456789ABCDEF") != std::string::npos ||
      std::strtoul(text.c_str(), nullptr, 16) != slow) {
    return "FormatHex8 gave \"" + EscapedBytes(text) + "\" for " + std::to_string(slow);
  }
  return "";
}

// Check mode reads the record's first line (at most 255 bytes) and
// compares it whole with the current fingerprint.
bool RecordMatches(std::string_view record, const std::string& fingerprint, std::string& firstLine) {
  TextReader reader = TextReaderOnBytes(record, FileRole::kRecord);
  firstLine = ReadRecordLine(reader);
  return firstLine == fingerprint;
}

}  // namespace

// Byte 0 holds flags and byte 1 the payload's size in units of four; what follows the payload is
// the record's tail. With the bytes 7 and 2 and enough input behind them, the payload is 8 bytes,
// split at 3 % 9 = 3, and the record begins with the right fingerprint.
std::string CheckRecordInput(std::string_view input) {
  unsigned flags = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  std::size_t payloadSize = input.size() > 1 ? static_cast<unsigned char>(input[1]) * 4u : 0;
  std::string_view rest = input.size() > 2 ? input.substr(2) : std::string_view();
  if (payloadSize > rest.size()) payloadSize = rest.size();
  std::string_view payload = rest.substr(0, payloadSize);
  // The + 1 allows a split at the very end and keeps an empty payload from causing a modulo by
  // zero.
  std::string failure = CheckCrc(payload, (flags >> 1) % (payloadSize + 1));
  if (!failure.empty()) return failure;

  std::string fingerprint = FormatHex8(UpdateCrcBlock(0, payload));
  std::string record = (flags & 1) != 0 ? fingerprint : "";
  record.append(rest.substr(payloadSize));
  std::string firstLine;
  bool matches = RecordMatches(record, fingerprint, firstLine);

  ReferenceText text = ReferenceTextOn(record);
  std::string expectedLine = ReferenceReadLine(text).substr(0, 255);
  if (firstLine != expectedLine) {
    return "the record's first line is \"" + EscapedBytes(firstLine) + "\", expected \"" + EscapedBytes(expectedLine) +
           "\"";
  }
  // Only the eight digits, then CR, byte 26 or the end, are a match.
  bool expected =
      record.compare(0, 8, fingerprint) == 0 && (record.size() == 8 || record[8] == '\r' || record[8] == '\x1a');
  // expected comes from the raw record, not from the reader under test; eight right digits
  // followed by a lone LF are no match.
  if (matches != expected) {
    return std::string(matches ? "a match" : "no match") + " for record \"" + EscapedBytes(record) +
           "\" and fingerprint " + fingerprint;
  }
  return "";
}
