// CRC-32 of the quote file's fingerprint: the reflected polynomial EDB88320,
// started at 0 and used without the final inversion, so a file of zero
// bytes (or no bytes at all) has the value 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The definition: folds one byte into crc.
std::uint32_t UpdateCrc(std::uint32_t crc, unsigned char b);

// The same value as folding every byte of data with UpdateCrc, eight bytes
// at a time.
std::uint32_t UpdateCrcBlock(std::uint32_t crc, const unsigned char* data, std::size_t size);
std::uint32_t UpdateCrcBlock(std::uint32_t crc, std::string_view data);

// Eight upper-case hexadecimal digits, most significant first.
std::string FormatHex8(std::uint32_t value);
