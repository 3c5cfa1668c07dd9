#include "fingerprint/crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fingerprint/crc32_clmul.h"
#include "support/random_bytes.h"

namespace {

using namespace std::string_literals;

std::uint32_t CrcByteAtATime(const std::string& bytes) {
  std::uint32_t crc = 0;
  for (char c : bytes) crc = UpdateCrc(crc, static_cast<unsigned char>(c));
  return crc;
}

struct CrcVector {
  const char* label;
  std::string bytes;
  const char* text;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const CrcVector& c, std::ostream* os) { *os << c.label; }

class CrcVectorTest : public testing::TestWithParam<CrcVector> {};

// Reference values from an independent bit-by-bit CRC (start 0, no inversion).
TEST_P(CrcVectorTest, BothPathsGiveTheReferenceValue) {
  const CrcVector& v = GetParam();
  EXPECT_EQ(FormatHex8(CrcByteAtATime(v.bytes)), v.text);
  EXPECT_EQ(FormatHex8(UpdateCrcBlock(0, v.bytes)), v.text);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, CrcVectorTest,
    testing::Values(CrcVector{"Empty", "", "00000000"}, CrcVector{"ZeroBytes512", std::string(512, '\0'), "00000000"},
                    // The common CRC-32 would give 352441C2.
                    CrcVector{"Abc", "abc", "CA6598D0"}, CrcVector{"OneByte", "a", "3AB551CE"},
                    CrcVector{"Digits", "123456789", "2DFD2D88"},
                    CrcVector{"LeadingZerosThenOne", "\0\0\0\1"s, "77073096"},
                    CrcVector{"HighByte", "\xFF", "2D02EF8D"},
                    CrcVector{"Sentence", "The quick brown fox jumps over the lazy dog", "B9C60808"}),
    [](const testing::TestParamInfo<CrcVector>& p) { return std::string(p.param.label); });

struct HexCase {
  const char* label;
  std::uint32_t value;
  const char* text;
};

void PrintTo(const HexCase& c, std::ostream* os) { *os << c.label; }

class FormatHex8Test : public testing::TestWithParam<HexCase> {};

TEST_P(FormatHex8Test, EightUpperCaseDigits) { EXPECT_EQ(FormatHex8(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Values, FormatHex8Test,
                         testing::Values(HexCase{"Zero", 0, "00000000"}, HexCase{"OneDigitPadded", 0xF, "0000000F"},
                                         HexCase{"TopDigitOnly", 0xA0000000u, "A0000000"},
                                         HexCase{"DigitsAndLetters", 0x1234ABCDu, "1234ABCD"},
                                         HexCase{"CrcOfAbc", 0xCA6598D0u, "CA6598D0"},
                                         HexCase{"AllOnes", 0xFFFFFFFFu, "FFFFFFFF"},
                                         HexCase{"ZerosAroundLetters", 0x00BEEF00u, "00BEEF00"}),
                         [](const testing::TestParamInfo<HexCase>& p) { return std::string(p.param.label); });

// Every path of the block CRC, each checked against the definition.
using CrcPath = std::uint32_t (*)(std::uint32_t, const unsigned char*, std::size_t);

struct CrcPathCase {
  const char* label;
  CrcPath update;
  bool (*available)();
};

void PrintTo(const CrcPathCase& c, std::ostream* os) { *os << c.label; }

bool Always() { return true; }

std::uint32_t UpdateBlockDispatched(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  return UpdateCrcBlock(crc, data, size);
}

std::uint32_t CrcByteAtATime(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) crc = UpdateCrc(crc, data[i]);
  return crc;
}

class CrcPathTest : public testing::TestWithParam<CrcPathCase> {
 protected:
  void SetUp() override {
    if (!GetParam().available()) GTEST_SKIP() << GetParam().label << " needs a processor feature this one lacks";
  }
  std::uint32_t Update(std::uint32_t crc, const std::string& bytes, std::size_t offset, std::size_t length) {
    return GetParam().update(crc, reinterpret_cast<const unsigned char*>(bytes.data()) + offset, length);
  }
};

// Bytes at a known 64-byte alignment, so that an offset into them is an
// alignment the test chooses.
struct AlignedBytes {
  alignas(64) unsigned char bytes[1024];
};

std::string Repeat(const std::string& piece, int times) {
  std::string bytes;
  for (int i = 0; i < times; ++i) bytes += piece;
  return bytes;
}

std::string EveryByteValue() {
  std::string bytes(256, '\0');
  for (int i = 0; i < 256; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(i);
  return bytes;
}

TEST_P(CrcPathTest, GivesTheReferenceVectors) {
  const CrcVector vectors[] = {
      {"Abc", "abc", "CA6598D0"},
      {"Sentence", "The quick brown fox jumps over the lazy dog", "B9C60808"},
      // Long enough for the folding path; values from a bit-by-bit CRC.
      {"SentenceTenTimes", Repeat("The quick brown fox jumps over the lazy dog", 10), "F79D645F"},
      {"EveryByteValueFourTimes", Repeat(EveryByteValue(), 4), "58BEE308"},
      {"ZeroBytes4096", std::string(4096, '\0'), "00000000"},
  };
  for (const CrcVector& v : vectors) {
    EXPECT_EQ(FormatHex8(Update(0, v.bytes, 0, v.bytes.size())), v.text) << v.label;
  }
}

// Every length from 0 to 900 at every alignment to 16 bytes and a few to
// 64, from several start states: this walks the head, the 256-byte,
// 64-byte and 16-byte loops and the tail through all their meeting points.
TEST_P(CrcPathTest, AgreesWithTheDefinitionForEveryLengthAlignmentAndStart) {
  static AlignedBytes buffer;
  const std::string random = RandomBytes(sizeof buffer.bytes, 1);
  std::copy(random.begin(), random.end(), buffer.bytes);
  const std::uint32_t starts[] = {0, 0xFFFFFFFFu, 0x9E3779B9u, 0x00000001u};
  std::vector<std::size_t> alignments = {17, 32, 48, 63};
  for (std::size_t align = 0; align < 16; ++align) alignments.push_back(align);
  for (std::uint32_t start : starts) {
    for (std::size_t align : alignments) {
      for (std::size_t length = 0; length <= 900; ++length) {
        const unsigned char* p = buffer.bytes + align;
        ASSERT_EQ(GetParam().update(start, p, length), CrcByteAtATime(start, p, length))
            << std::hex << "start " << start << std::dec << " alignment " << align << " length " << length;
      }
    }
  }
}

TEST_P(CrcPathTest, AgreesWithTheDefinitionOnLargeBuffers) {
  const std::string data = RandomBytes((1 << 20) + 77, 2);
  for (std::size_t tail : {0, 1, 15, 16, 17, 63, 64, 77}) {
    for (std::size_t offset : {0, 3}) {
      std::size_t length = (1 << 20) + tail - offset;
      const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + offset;
      EXPECT_EQ(Update(0x5A5A5A5Au, data, offset, length), CrcByteAtATime(0x5A5A5A5Au, p, length))
          << "tail " << tail << " offset " << offset;
    }
  }
}

// Pieces folded one after the other give the CRC of the whole: the register
// carried between calls is the whole state.
TEST_P(CrcPathTest, ContinuesFromAGivenCrcAcrossUnevenPieces) {
  const std::string data = RandomBytes(20000, 7);
  const std::uint32_t whole = CrcByteAtATime(0, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  std::uint32_t crc = 0;
  std::size_t pos = 0;
  for (std::size_t step : {1, 7, 8, 9, 79, 80, 1023, 1024, 1025, 3, 64, 65, 4099, 127, 128, 129, 16, 31}) {
    crc = Update(crc, data, pos, step);
    pos += step;
  }
  crc = Update(crc, data, pos, data.size() - pos);
  EXPECT_EQ(crc, whole);
}

INSTANTIATE_TEST_SUITE_P(Paths, CrcPathTest,
                         testing::Values(CrcPathCase{"Sliced", UpdateCrcSliced, Always},
                                         CrcPathCase{"Clmul", UpdateCrcClmul, CrcClmulAvailable},
                                         CrcPathCase{"WideClmul", UpdateCrcWideClmul, CrcWideClmulAvailable},
                                         CrcPathCase{"Dispatched", UpdateBlockDispatched, Always}),
                         [](const testing::TestParamInfo<CrcPathCase>& p) { return std::string(p.param.label); });

#if defined(__x86_64__)
// The features are read from CPUID by hand; the compiler's own test must
// agree (it also checks that the system saves the wide registers).
TEST(CrcPathChoiceTest, AgreesWithTheCompilersFeatureTest) {
  __builtin_cpu_init();
  bool clmul = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  EXPECT_EQ(CrcClmulAvailable(), clmul);
  EXPECT_EQ(CrcWideClmulAvailable(), clmul && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                                         __builtin_cpu_supports("vpclmulqdq"));
}
#endif

// Only the zero start value makes zero bytes vanish; a table or start slip
// shows up here.
TEST(UpdateCrcTest, ZeroBytesLeaveZeroCrcButNotOthers) {
  EXPECT_EQ(UpdateCrc(0, 0), 0u);
  EXPECT_NE(UpdateCrc(0x12345678u, 0), 0x12345678u);
  EXPECT_EQ(UpdateCrc(0, 1), 0x77073096u);
  EXPECT_EQ(UpdateCrc(0, 0x80), 0xEDB88320u);
}

}  // namespace

namespace {

// Pieces folded apart and joined give the CRC of the whole, wherever the
// cut falls (either piece empty, one byte, more than a block of 2^k bits).
TEST(CombineCrcTest, JoinedPiecesGiveTheWholesCrc) {
  std::mt19937 rng(23);
  std::string whole = RandomBytes(300000, 23);
  const std::size_t cuts[] = {0, 1, 2, 7, 8, 63, 64, 4096, 65537, 299999, 300000};
  for (std::uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u}) {
    for (std::size_t cut : cuts) {
      std::uint32_t a = UpdateCrcBlock(start, std::string_view(whole).substr(0, cut));
      std::uint32_t b = UpdateCrcBlock(0, std::string_view(whole).substr(cut));
      EXPECT_EQ(CombineCrc(a, b, whole.size() - cut), UpdateCrcBlock(start, whole)) << "cut " << cut;
    }
  }
  // Many pieces in a row, as the parallel paths join them.
  std::uint32_t joined = 0;
  for (std::size_t at = 0; at < whole.size();) {
    std::size_t n = std::min<std::size_t>(whole.size() - at, rng() % 5000);
    joined = CombineCrc(joined, UpdateCrcBlock(0, std::string_view(whole).substr(at, n)), n);
    at += n;
  }
  EXPECT_EQ(joined, UpdateCrcBlock(0, whole));
}

}  // namespace
