// The carry-less multiply paths of the fingerprint CRC (x86-64 with
// PCLMULQDQ, and with its 512-bit form), and the constants they fold
// with, derived from the polynomial.
//
// Polynomials here are over GF(2), modulo P, the CRC polynomial. A constant
// x^n mod P is kept reflected like the CRC register (bit i holds the
// coefficient of x^(31-i)).
#pragma once

#include <cstddef>
#include <cstdint>

#include "fingerprint/crc32.h"

// x^n mod P, reflected. Multiplying by x is a right shift in this order;
// a coefficient that leaves at the bottom (x^32) comes back as P's low part.
constexpr std::uint32_t CrcXPowMod(unsigned n) {
  std::uint32_t r = 0x80000000u;  // x^0
  for (unsigned i = 0; i < n; ++i) r = (r & 1) ? (r >> 1) ^ kCrcPolynomial : r >> 1;
  return r;
}

// floor(x^64 / P), the Barrett quotient, a polynomial of degree 32 in plain
// order (bit i holds the coefficient of x^i), by long division.
constexpr std::uint64_t CrcBarrettQuotient() {
  constexpr std::uint64_t poly = 0x104C11DB7u;  // P in plain order, x^32 included
  std::uint64_t rem = 0;
  std::uint64_t quotient = 0;
  for (int bit = 64; bit >= 0; --bit) {
    rem = (rem << 1) | (bit == 64 ? 1u : 0u);  // the dividend is x^64 alone
    if (rem >> 32) {
      rem ^= poly;
      quotient |= std::uint64_t{1} << bit;
    }
  }
  return quotient;
}

// True when this processor runs UpdateCrcClmul (x86-64 with PCLMULQDQ and
// SSE4.1); false on every other architecture.
bool CrcClmulAvailable();

// The same value as UpdateCrcSliced, folding 64-byte blocks with carry-less
// multiplies. Call it only where CrcClmulAvailable() is true.
std::uint32_t UpdateCrcClmul(std::uint32_t crc, const unsigned char* data, std::size_t size);

// True when this processor runs UpdateCrcWideClmul: UpdateCrcClmul's
// features, AVX-512 (F and VL) and VPCLMULQDQ, with the system saving the
// wide registers.
bool CrcWideClmulAvailable();

// UpdateCrcClmul sixteen chunks at a time in 512-bit registers: two to
// three times as fast on a large buffer. Call it only where
// CrcWideClmulAvailable() is true.
std::uint32_t UpdateCrcWideClmul(std::uint32_t crc, const unsigned char* data, std::size_t size);
