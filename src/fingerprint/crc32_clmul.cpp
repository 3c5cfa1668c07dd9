// CRC folding with carry-less multiplies. The update of a register R by n
// bytes M is (R * x^(8n) + M * x^32) mod P; with R added into M's first
// four bytes it becomes M' * x^32 mod P, so the folding runs on the message
// alone and the register convention (start 0, no inversion) costs nothing.
//
// Bit order: a 16-byte chunk loaded little-endian holds, in bit k, the
// coefficient of x^(127-k), just as the reflected CRC reads the bytes. Its
// low quadword H (bits 0-63) is the high half of the chunk's polynomial
// H * x^64 + L. PCLMULQDQ of a reflected 64-bit half (bit i <-> x^(63-i))
// and a 33-bit constant kept as bit i <-> x^(32-i) gives bit k <-> x^(95-k):
// read as a 128-bit chunk, that is the product times x^32. Each constant
// below is chosen to cancel that x^32.
#include "fingerprint/crc32_clmul.h"

#if defined(__x86_64__)

#include <cpuid.h>
#include <immintrin.h>

namespace {

// A constant x^n mod P in the 33-bit form that PCLMULQDQ takes.
constexpr std::uint64_t Key(unsigned n) { return std::uint64_t{CrcXPowMod(n)} << 1; }

// A plain-order polynomial of degree 32 in the 33-bit reflected form.
constexpr std::uint64_t Reflect33(std::uint64_t plain) {
  std::uint64_t reflected = 0;
  for (unsigned i = 0; i <= 32; ++i) reflected |= ((plain >> i) & 1) << (32 - i);
  return reflected;
}

constexpr std::uint64_t kPoly33 = Reflect33(0x104C11DB7u);
constexpr std::uint64_t kBarrett33 = Reflect33(CrcBarrettQuotient());

// Moving a chunk d bits on multiplies H * x^64 + L by x^d; the two halves
// take x^(d+32) and x^(d-32) mod P (the x^32 of the product supplies the
// rest), so keys hold {low: Key(d + 32), high: Key(d - 32)}. The result
// has at most 127 bits and is added to the chunk that lies d bits on.
__attribute__((target("pclmul,sse4.1"))) inline __m128i FoldChunk(__m128i chunk, __m128i keys) {
  return _mm_xor_si128(_mm_clmulepi64_si128(chunk, keys, 0x00), _mm_clmulepi64_si128(chunk, keys, 0x11));
}

// The register after a message that ends with chunk v: v * x^32 mod P.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t ReduceChunk(__m128i v) {
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  const __m128i keys = _mm_set_epi64x(static_cast<long long>(Key(64)), static_cast<long long>(Key(96)));
  const __m128i barrett = _mm_set_epi64x(static_cast<long long>(kPoly33), static_cast<long long>(kBarrett33));
  // W = H * (x^96 mod P) + L * x^32, 96 bits, bit k <-> x^(95-k): the
  // product lands there directly, and L already sits at bits 0-63.
  __m128i w = _mm_xor_si128(_mm_clmulepi64_si128(v, keys, 0x00), _mm_srli_si128(v, 8));
  // Z = Wh * (x^64 mod P) + Wl, 64 bits, bit k <-> x^(63-k), where Wh is
  // the top 32 coefficients of W (bits 0-31) and Wl the rest.
  __m128i z = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(w, low32), keys, 0x10), _mm_srli_si128(w, 4));
  // Barrett: q = floor(Zh * floor(x^64 / P) / x^32), the top 32
  // coefficients of the product (bits 0-31); Z - q * P is Z mod P, left in
  // bits 32-63 in the register's own order.
  __m128i q = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(z, low32), barrett, 0x00), low32);
  __m128i r = _mm_xor_si128(z, _mm_clmulepi64_si128(q, barrett, 0x10));
  return static_cast<std::uint32_t>(_mm_extract_epi32(r, 1));
}

inline __m128i LoadChunk(const unsigned char* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

// Four chunks in flight at once, so that the multiplies overlap; x[3] lies
// last in the message.
struct FourChunks {
  __m128i x[4];
};

// Folds size more bytes (a multiple of 16, 16-byte aligned) after the 64
// bytes state stands for, and reduces it all to the register.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FinishFold(FourChunks state, const unsigned char* data,
                                                                  std::size_t size) {
  const __m128i keys512 = _mm_set_epi64x(static_cast<long long>(Key(480)), static_cast<long long>(Key(544)));
  const __m128i keys128 = _mm_set_epi64x(static_cast<long long>(Key(96)), static_cast<long long>(Key(160)));
  __m128i x0 = state.x[0];
  __m128i x1 = state.x[1];
  __m128i x2 = state.x[2];
  __m128i x3 = state.x[3];
  for (; size >= 64; data += 64, size -= 64) {
    x0 = _mm_xor_si128(FoldChunk(x0, keys512), LoadChunk(data));
    x1 = _mm_xor_si128(FoldChunk(x1, keys512), LoadChunk(data + 16));
    x2 = _mm_xor_si128(FoldChunk(x2, keys512), LoadChunk(data + 32));
    x3 = _mm_xor_si128(FoldChunk(x3, keys512), LoadChunk(data + 48));
  }
  x1 = _mm_xor_si128(x1, FoldChunk(x0, keys128));
  x2 = _mm_xor_si128(x2, FoldChunk(x1, keys128));
  x3 = _mm_xor_si128(x3, FoldChunk(x2, keys128));
  for (; size >= 16; data += 16, size -= 16) x3 = _mm_xor_si128(FoldChunk(x3, keys128), LoadChunk(data));
  return ReduceChunk(x3);
}

// Folds size bytes (a multiple of 16, at least 64, 16-byte aligned) into
// crc.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldAligned(std::uint32_t crc, const unsigned char* data,
                                                                   std::size_t size) {
  FourChunks state{{_mm_xor_si128(LoadChunk(data), _mm_cvtsi32_si128(static_cast<int>(crc))), LoadChunk(data + 16),
                    LoadChunk(data + 32), LoadChunk(data + 48)}};
  return FinishFold(state, data + 64, size - 64);
}

#define CITEMAKR_WIDE_TARGET __attribute__((target("avx512f,avx512vl,vpclmulqdq,pclmul,sse4.1")))

// Keys for moving each of the four chunks of a 64-byte register d bits on.
CITEMAKR_WIDE_TARGET inline __m512i WideKeys(unsigned d) {
  const auto low = static_cast<long long>(Key(d + 32));
  const auto high = static_cast<long long>(Key(d - 32));
  return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

// FoldChunk on four chunks at once, plus the 64 bytes that lie d bits on.
CITEMAKR_WIDE_TARGET inline __m512i FoldWideChunks(__m512i chunks, __m512i keys, __m512i next) {
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(chunks, keys, 0x00),
                                   _mm512_clmulepi64_epi128(chunks, keys, 0x11), next, 0x96);  // a ^ b ^ c
}

inline constexpr std::size_t kWideStep = 256;

// FoldAligned for at least kWideStep bytes, 256 at a time in four 64-byte
// registers (sixteen chunks in flight), then the rest as FoldAligned does.
CITEMAKR_WIDE_TARGET std::uint32_t FoldWide(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  const __m512i keys2048 = WideKeys(2048);
  const __m512i keys512 = WideKeys(512);
  const __m512i start = _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc)));
  __m512i a0 = _mm512_xor_si512(_mm512_load_si512(data), start);
  __m512i a1 = _mm512_load_si512(data + 64);
  __m512i a2 = _mm512_load_si512(data + 128);
  __m512i a3 = _mm512_load_si512(data + 192);
  for (data += kWideStep, size -= kWideStep; size >= kWideStep; data += kWideStep, size -= kWideStep) {
    a0 = FoldWideChunks(a0, keys2048, _mm512_load_si512(data));
    a1 = FoldWideChunks(a1, keys2048, _mm512_load_si512(data + 64));
    a2 = FoldWideChunks(a2, keys2048, _mm512_load_si512(data + 128));
    a3 = FoldWideChunks(a3, keys2048, _mm512_load_si512(data + 192));
  }
  a1 = FoldWideChunks(a0, keys512, a1);
  a2 = FoldWideChunks(a1, keys512, a2);
  a3 = FoldWideChunks(a2, keys512, a3);
  alignas(64) FourChunks state;
  _mm512_store_si512(state.x, a3);
  return FinishFold(state, data, size);
}

}  // namespace

namespace {

// The processor's features, asked of CPUID directly: the compiler's own
// test runs a constructor at every start that asks a dozen CPUID leaves,
// each a trap to the hypervisor in a virtual machine, for features never
// looked at.
struct CpuFeatures {
  bool clmul = false;  // PCLMULQDQ and SSE4.1
  bool wide = false;   // AVX-512 F and VL, VPCLMULQDQ, the system saving zmm state
};

CpuFeatures AskCpu() {
  CpuFeatures features;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return features;
  features.clmul = (ecx & bit_PCLMUL) != 0 && (ecx & bit_SSE4_1) != 0;
  if ((ecx & bit_OSXSAVE) == 0 || __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return features;
  bool avx512 = (ebx & bit_AVX512F) != 0 && (ebx & bit_AVX512VL) != 0 && (ecx & bit_VPCLMULQDQ) != 0;
  // XCR0: SSE, AVX, opmask and both halves of the zmm registers saved.
  unsigned xcr0Low = 0;
  unsigned xcr0High = 0;
  __asm__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
  features.wide = features.clmul && avx512 && (xcr0Low & 0xE6) == 0xE6;
  return features;
}

const CpuFeatures& Cpu() {
  static const CpuFeatures features = AskCpu();
  return features;
}

}  // namespace

bool CrcClmulAvailable() { return Cpu().clmul; }

namespace {

using CrcFoldFn = std::uint32_t (*)(std::uint32_t crc, const unsigned char* data, std::size_t size);

// The head up to an aligned address and the tail after the last whole
// chunk by the tables, the rest by fold, which needs minBody aligned
// bytes; a shorter run goes to shorter (as fast there).
template <std::size_t alignment, std::size_t minBody>
std::uint32_t UpdateCrcFolding(std::uint32_t crc, const unsigned char* data, std::size_t size, CrcFoldFn fold,
                               CrcFoldFn shorter) {
  if (size < minBody + alignment - 1) return shorter(crc, data, size);
  std::size_t head = (alignment - reinterpret_cast<std::uintptr_t>(data) % alignment) % alignment;
  crc = UpdateCrcSliced(crc, data, head);
  data += head;
  size -= head;
  std::size_t body = size - size % 16;
  crc = fold(crc, data, body);
  return UpdateCrcSliced(crc, data + body, size - body);
}

}  // namespace

std::uint32_t UpdateCrcClmul(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  return UpdateCrcFolding<16, 64>(crc, data, size, FoldAligned, UpdateCrcSliced);
}

bool CrcWideClmulAvailable() { return Cpu().wide; }

std::uint32_t UpdateCrcWideClmul(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  return UpdateCrcFolding<64, kWideStep>(crc, data, size, FoldWide, UpdateCrcClmul);
}

#else

bool CrcClmulAvailable() { return false; }

// Never chosen here; kept so that callers need no architecture test.
std::uint32_t UpdateCrcClmul(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  return UpdateCrcSliced(crc, data, size);
}

bool CrcWideClmulAvailable() { return false; }

std::uint32_t UpdateCrcWideClmul(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  return UpdateCrcSliced(crc, data, size);
}

#endif
