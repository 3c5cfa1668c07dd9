#include "fingerprint/crc32.h"

#include <array>

#include "fingerprint/crc32_clmul.h"

namespace {

using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// tables[0] is the byte-at-a-time table; tables[k][i] is the CRC of byte i
// followed by k zero bytes, which lets one step consume eight bytes.
constexpr CrcTables BuildCrcTables() {
  CrcTables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int round = 0; round < 8; ++round) c = (c & 1) ? (c >> 1) ^ kCrcPolynomial : c >> 1;
    tables[0][i] = c;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      std::uint32_t prev = tables[k - 1][i];
      tables[k][i] = (prev >> 8) ^ tables[0][prev & 0xFF];
    }
  }
  return tables;
}

constexpr CrcTables kCrcTables = BuildCrcTables();

// Polynomials mod the CRC's, in the register's bit order (bit 31 is x^0).
constexpr std::uint32_t kXToTheZero = 0x80000000u;

constexpr std::uint32_t MultiplyModPolynomial(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (std::uint32_t bit = kXToTheZero; bit != 0; bit >>= 1) {
    if (a & bit) product ^= b;
    b = (b & 1) ? (b >> 1) ^ kCrcPolynomial : b >> 1;  // b times x
  }
  return product;
}

// x^(2^k) for k = 0 to 63: any length in bits is a sum of them.
constexpr std::array<std::uint32_t, 64> BuildPowersOfX() {
  std::array<std::uint32_t, 64> powers{};
  powers[0] = kXToTheZero >> 1;  // x
  for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = MultiplyModPolynomial(powers[k - 1], powers[k - 1]);
  return powers;
}

constexpr std::array<std::uint32_t, 64> kPowersOfX = BuildPowersOfX();

}  // namespace

std::uint32_t UpdateCrc(std::uint32_t crc, unsigned char b) { return (crc >> 8) ^ kCrcTables[0][(crc ^ b) & 0xFF]; }

std::uint32_t UpdateCrcSliced(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  const auto& t = kCrcTables;
  while (size >= 8) {
    // Assembled byte by byte, so the result does not depend on endianness.
    std::uint32_t low = crc ^ (std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 | std::uint32_t{data[2]} << 16 |
                               std::uint32_t{data[3]} << 24);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][data[4]] ^
          t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
    data += 8;
    size -= 8;
  }
  while (size-- > 0) crc = UpdateCrc(crc, *data++);
  return crc;
}

std::uint32_t UpdateCrcBlock(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  // Asked once: the answer cannot change while the program runs.
  static const auto update = CrcWideClmulAvailable() ? UpdateCrcWideClmul
                             : CrcClmulAvailable()   ? UpdateCrcClmul
                                                     : UpdateCrcSliced;
  return update(crc, data, size);
}

std::uint32_t UpdateCrcBlock(std::uint32_t crc, std::string_view data) {
  return UpdateCrcBlock(crc, reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

std::uint32_t CombineCrc(std::uint32_t crcA, std::uint32_t crcB, std::size_t sizeB) {
  // Without the start value and the final inversion the CRC is linear:
  // a's value moves past b's bytes as if they were zeros (a times
  // x^(8 sizeB)), and b's own value is added.
  std::uint64_t bits = static_cast<std::uint64_t>(sizeB) * 8;
  for (std::size_t k = 0; bits != 0; ++k, bits >>= 1) {
    if (bits & 1) crcA = MultiplyModPolynomial(kPowersOfX[k], crcA);
  }
  return crcA ^ crcB;
}

std::string FormatHex8(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    value >>= 4;
  }
  return text;
}
