/*
 * Works out a reflected CRC-32, low bit first, and writes it from the highest digit down, so
 * leading zeros are kept.
 */
#include "support/reference_crc.h"

#include <cstdint>

std::string Fingerprint(const std::string& bytes) {
  std::uint32_t crc = 0;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(crc >> shift) & 0xF];
  return text;
}
