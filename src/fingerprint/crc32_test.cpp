#include "fingerprint/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <ostream>
#include <string>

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
  std::uint32_t value;
  const char* text;
};

class FormatHex8Test : public testing::TestWithParam<HexCase> {};

TEST_P(FormatHex8Test, EightUpperCaseDigits) {
  EXPECT_EQ(FormatHex8(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatHex8Test,
                         testing::Values(HexCase{0, "00000000"}, HexCase{0xF, "0000000F"},
                                         HexCase{0xA0000000u, "A0000000"}, HexCase{0x1234ABCDu, "1234ABCD"},
                                         HexCase{0xCA6598D0u, "CA6598D0"}, HexCase{0xFFFFFFFFu, "FFFFFFFF"},
                                         HexCase{0x00BEEF00u, "00BEEF00"}));

std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(gen));
  return bytes;
}

// The eight-byte path must agree with the definition at every length (the
// tail loop and the block loop meet at multiples of 8) and at every
// alignment of the data.
TEST(UpdateCrcBlockTest, AgreesWithByteAtATimeForEveryLengthAndOffset) {
  const std::string data = RandomBytes(420, 1);
  for (std::size_t offset = 0; offset < 8; ++offset) {
    for (std::size_t length = 0; offset + length <= data.size(); ++length) {
      std::string piece = data.substr(offset, length);
      ASSERT_EQ(UpdateCrcBlock(0, std::string_view(data).substr(offset, length)), CrcByteAtATime(piece))
          << "offset " << offset << " length " << length;
    }
  }
}

TEST(UpdateCrcBlockTest, AgreesWithByteAtATimeOnLargeRandomData) {
  for (unsigned seed = 2; seed < 6; ++seed) {
    std::string data = RandomBytes(200000 + seed * 13, seed);
    EXPECT_EQ(UpdateCrcBlock(0, data), CrcByteAtATime(data)) << "seed " << seed;
  }
}

TEST(UpdateCrcBlockTest, ContinuesFromAGivenCrcAcrossUnevenPieces) {
  const std::string data = RandomBytes(5000, 7);
  std::uint32_t whole = CrcByteAtATime(data);
  std::uint32_t crc = 0;
  std::size_t pos = 0;
  for (std::size_t step : {1, 7, 8, 9, 1023, 1024, 1025, 3}) {
    crc = UpdateCrcBlock(crc, std::string_view(data).substr(pos, step));
    pos += step;
  }
  crc = UpdateCrcBlock(crc, std::string_view(data).substr(pos));
  EXPECT_EQ(crc, whole);
}

// Only the zero start value makes zero bytes vanish; a table or start slip
// shows up here.
TEST(UpdateCrcTest, ZeroBytesLeaveZeroCrcButNotOthers) {
  EXPECT_EQ(UpdateCrc(0, 0), 0u);
  EXPECT_NE(UpdateCrc(0x12345678u, 0), 0x12345678u);
  EXPECT_EQ(UpdateCrc(0, 1), 0x77073096u);
  EXPECT_EQ(UpdateCrc(0, 0x80), 0xEDB88320u);
}

}  // namespace
