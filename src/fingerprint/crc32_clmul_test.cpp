// The folding constants, checked against an independent derivation in
// plain bit order, and tied to the byte table where they meet it.
#include "fingerprint/crc32_clmul.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

// x^n mod P the long way: plain order (bit i holds x^i), then reversed.
std::uint32_t PlainXPowModReflected(unsigned n) {
  std::uint32_t r = 1;  // x^0
  for (unsigned i = 0; i < n; ++i) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
  std::uint32_t reflected = 0;
  for (unsigned i = 0; i < 32; ++i) reflected |= ((r >> i) & 1) << (31 - i);
  return reflected;
}

TEST(CrcConstantsTest, PowersOfXAgreeWithAPlainOrderDerivation) {
  // The powers the folding and the reduction use, and their neighbours.
  for (unsigned n : {0u, 1u, 31u, 32u, 33u, 63u, 64u, 95u, 96u, 97u, 159u, 160u, 480u, 544u, 1000u}) {
    EXPECT_EQ(CrcXPowMod(n), PlainXPowModReflected(n)) << "x^" << n;
  }
}

// A message of one byte b is b's polynomial (bit 0 is x^7) times x^32; so
// the byte table holds powers of x, which ties the constants to the CRC.
TEST(CrcConstantsTest, PowersOfXAreTheCrcsOfSingleBits) {
  const std::pair<unsigned char, unsigned> cases[] = {{0x80, 32}, {0x40, 33}, {0x01, 39}};
  for (auto [byte, power] : cases) EXPECT_EQ(UpdateCrc(0, byte), CrcXPowMod(power)) << "x^" << power;
  EXPECT_EQ(CrcXPowMod(32), kCrcPolynomial);
}

// Carry-less product of two polynomials of degree at most 32 (plain order),
// as the high and low 64 bits.
std::pair<std::uint64_t, std::uint64_t> CarrylessProduct(std::uint64_t a, std::uint64_t b) {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  for (unsigned i = 0; i <= 32; ++i) {
    if (((b >> i) & 1) == 0) continue;
    low ^= a << i;
    if (i > 0) high ^= a >> (64 - i);
  }
  return {high, low};
}

// floor(x^64 / P) is the q of degree 32 with q * P = x^64 + r, r of
// degree below 32.
TEST(CrcConstantsTest, BarrettQuotientDividesXTo64) {
  const std::uint64_t q = CrcBarrettQuotient();
  EXPECT_EQ(q >> 32, 1u) << "degree 32";
  auto [high, low] = CarrylessProduct(q, 0x104C11DB7u);
  EXPECT_EQ(high, 1u) << "x^64 term";
  EXPECT_EQ(low >> 32, 0u) << "terms x^32 to x^63 cancel";
}

}  // namespace
