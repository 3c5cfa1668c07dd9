// CRC-32 of the quote file's fingerprint: the reflected polynomial EDB88320,
// started at 0 and used without the final inversion, so a file of zero
// bytes (or no bytes at all) has the value 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The polynomial, reflected: bit i holds the coefficient of x^(31-i), the
// x^32 term left implicit. The CRC register uses the same bit order.
inline constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;

// The definition: folds one byte into crc.
std::uint32_t UpdateCrc(std::uint32_t crc, unsigned char b);

// The same value as folding every byte of data with UpdateCrc, for any
// starting crc, by the fastest path this processor has.
std::uint32_t UpdateCrcBlock(std::uint32_t crc, const unsigned char* data, std::size_t size);
std::uint32_t UpdateCrcBlock(std::uint32_t crc, std::string_view data);

// The portable path of UpdateCrcBlock, eight bytes at a time through
// tables; the carry-less multiply path uses it for its head and tail.
std::uint32_t UpdateCrcSliced(std::uint32_t crc, const unsigned char* data, std::size_t size);

// The CRC of a followed by b, from the CRC of each (a's from any start,
// b's from 0) and b's length: how pieces folded apart join in order.
std::uint32_t CombineCrc(std::uint32_t crcA, std::uint32_t crcB, std::size_t sizeB);

// Eight upper-case hexadecimal digits, most significant first.
std::string FormatHex8(std::uint32_t value);
