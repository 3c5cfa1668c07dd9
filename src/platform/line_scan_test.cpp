#include "platform/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

LineScan PlainScan(const std::string& bytes) {
  std::size_t cr = bytes.find('\r');
  LineScan scan;
  scan.foundCr = cr != std::string::npos;
  scan.length = scan.foundCr ? cr : bytes.size();
  scan.holdsColorByte = bytes.substr(0, scan.length).find('\x03') != std::string::npos;
  return scan;
}

void ExpectSameScan(const std::string& bytes, const std::string& what) {
  LineScan want = PlainScan(bytes);
  for (auto scan : {ScanLine, ScanLineByWords}) {
    LineScan got = scan(bytes.data(), bytes.size());
    ASSERT_EQ(got.length, want.length) << what;
    ASSERT_EQ(got.foundCr, want.foundCr) << what;
    ASSERT_EQ(got.holdsColorByte, want.holdsColorByte) << what;
  }
}

// A CR and a byte 3 on every pair of positions, in lines of every length
// around the 8- and 16-byte steps: a byte 3 after the CR must not count.
TEST(ScanLine, CrAndColorByteOnEveryPosition) {
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t cr = 0; cr <= size; ++cr) {
      for (std::size_t color = 0; color <= size; ++color) {
        std::string bytes(size, 'x');
        if (color < size) bytes[color] = '\x03';
        if (cr < size) bytes[cr] = '\r';
        ExpectSameScan(bytes, "size " + std::to_string(size) + ", CR at " + std::to_string(cr) + ", byte 3 at " +
                                  std::to_string(color));
      }
    }
  }
}

// Bytes next to CR and 3 (2, 4, 12, 14, 0x83, 0x8D) must not pass for
// them, nor may a byte with the high bit set cause a false match.
TEST(ScanLine, AgreesWithAPlainScanOnRandomLines) {
  std::mt19937 rng(437);
  const std::string alphabet = std::string("\x02\x04\x0c\x0e\x83\x8d\xff\x00 a\n", 11) + "\x03\r";
  for (int round = 0; round < 20000; ++round) {
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 100)(rng), ' ');
    for (char& c : bytes) {
      c = rng() % 8 == 0 ? alphabet[rng() % alphabet.size()] : alphabet[rng() % (alphabet.size() - 2)];
    }
    ExpectSameScan(bytes, "round " + std::to_string(round));
  }
}

}  // namespace

namespace {

// The first of two byte 3s on every pair of positions, in runs of every
// length around the 16-byte steps, where the last block overlaps the ones
// before it; a byte 3 just past the run must not be found.
TEST(FindColorByte, FirstColorByteOnEveryPair) {
  for (std::size_t size = 0; size <= 50; ++size) {
    for (std::size_t first = 0; first <= size; ++first) {
      for (std::size_t second = first; second <= size; ++second) {
        std::string bytes(size + 1, 'x');
        bytes[size] = '\x03';  // just past the run: never found
        if (first < size) bytes[first] = '\x03';
        if (second < size) bytes[second] = '\x03';
        std::size_t want = std::string_view(bytes.data(), size).find('\x03');
        if (want == std::string_view::npos) want = size;
        ASSERT_EQ(FindColorByte(bytes.data(), size), want)
            << "size " << size << ", byte 3 at " << first << " and " << second;
      }
    }
  }
  // From a start within a longer text, as the allowance scans from one code on.
  std::string text(40, 'x');
  text[3] = '\x03';
  text[30] = '\x03';
  for (std::size_t from = 4; from <= 30; ++from) {
    EXPECT_EQ(from + FindColorByte(text.data() + from, text.size() - from), 30u) << "from " << from;
  }
}

}  // namespace
