// On every message where the 255-byte working strings of the classic
// re-flow would cut nothing and leave nothing unwritten, the quote must be
// the same as theirs. The model below is that re-flow, kept deliberately
// plain and separate from the engine, with a flag for every loss.
#include <gtest/gtest.h>

#include <random>

#include "quote/output/quote_testing.h"

namespace {

using namespace quote_testing;

constexpr std::size_t kMax = 255;

// Reflow works on pairs of these strings, a line and the carry that feeds it and takes its rest;
// Hand puts out bodyLine. Once set, lost stays set and rules the whole run out of the comparison.
struct Model {
  std::vector<std::string> body;
  std::size_t next = 0;
  std::string bodyLine, carryText, overflowText, heldLine;
  std::vector<std::string> out;
  bool lost = false;
};

void Cut(Model& m, std::string& s) {
  if (s.size() > kMax) {
    s.resize(kMax);
    m.lost = true;
  }
}

// The bytes the window gains beyond 64: two for each ^C followed by a digit from 0 to 7, each one
// also moving the end of the scan. For 63 letters and then ^C1bb, the code at byte 64 raises a to
// 2 before the end check, so the scan goes on to byte 66 and the result is 2.
std::size_t Allowance(const std::string& line) {
  if (line.substr(0, 64).find('\x03') == std::string::npos) return 0;
  std::size_t a = 0;
  for (std::size_t p = 1; p <= line.size(); ++p) {
    if (line[p - 1] == '\x03' && p < line.size() && line[p] >= '0' && line[p] <= '7') a += 2;
    if (p == a + 64) break;
  }
  return a;
}

void Reflow(Model& m, std::string& line, std::string& carry) {
  if (!carry.empty()) {
    char last = carry.back();
    line = carry + (last == '.' || last == '!' || last == '?' ? "  " : " ") + line;
    Cut(m, line);
  }
  std::size_t breakPos = Allowance(line) + 64;
  if (line.size() > breakPos) {
    // Steps back to the last blank among the first breakPos bytes; that blank goes into neither
    // part. 59 letters and then " abcd e" make 66 bytes: p falls from 64 to 60, carry takes "abcd
    // e" and line keeps 59 bytes.
    std::size_t p = breakPos;
    while (p > 0 && line[p - 1] != ' ') --p;
    if (p > 0) {
      carry = line.substr(p);
      line.resize(p - 1);
    } else {
      // With no blank in the window the cut falls inside the word, and no byte is dropped.
      carry = line.substr(breakPos);
      line.resize(breakPos);
    }
  } else {
    carry.clear();
  }
  // Measured again, since a code after the break has moved to carry and no longer widens this
  // line.
  std::size_t width = Allowance(line) + 64;
  if (width > kMax) m.lost = true;  // could not pad to the full width
  if (line.size() < width) line.append(width - line.size(), ' ');
}

void Hand(Model& m) { m.out.push_back(m.bodyLine); }

void ReadLine(Model& m) {
  m.bodyLine = m.next < m.body.size() ? m.body[m.next++] : "";
  Cut(m, m.bodyLine);
  if (!m.bodyLine.empty() && m.bodyLine.back() == '\x01') m.bodyLine.pop_back();
}

void QuoteLine(Model& m) {
  ReadLine(m);
  if (m.bodyLine.size() >= 64) {
    if (m.carryText.size() > 64) {
      // Hand puts out bodyLine, so the line just read waits here while the carry goes out alone.
      m.heldLine = m.bodyLine;
      // overflowText is empty at this point, so nothing is joined and it only receives the rest.
      Reflow(m, m.carryText, m.overflowText);
      m.bodyLine = m.carryText;
      Hand(m);
      m.carryText = m.overflowText;
      m.overflowText.clear();
      m.bodyLine = m.heldLine;
    }
    Reflow(m, m.bodyLine, m.carryText);
  } else {
    Reflow(m, m.bodyLine, m.carryText);
    if (!m.carryText.empty()) {
      Hand(m);
      m.bodyLine = m.carryText;
      // Without this the next call would join the text to a copy of itself.
      m.carryText.clear();
      Reflow(m, m.bodyLine, m.carryText);
    }
  }
  Hand(m);
}

Model RunModel(const std::vector<std::string>& body, LineRange range) {
  Model m;
  m.body = body;
  m.next = range.startLine > 1 ? std::min<std::size_t>(body.size(), static_cast<std::size_t>(range.startLine - 1)) : 0;
  if (range.finishLine != 0) {
    // ReadLine gives empty lines past the body's end, so a range reaching beyond it still puts out
    // lines.
    for (int n = range.startLine; n <= range.finishLine; ++n) QuoteLine(m);
    if (!m.carryText.empty()) m.lost = true;  // dropped after a range
    m.carryText.clear();
  } else {
    while (m.next < m.body.size()) QuoteLine(m);
  }
  if (!m.carryText.empty()) {
    // Two passes even if the first takes everything: the second then pads an empty string to 64
    // blanks.
    for (int i = 0; i < 2; ++i) {
      m.bodyLine = m.carryText;
      m.carryText.clear();
      Reflow(m, m.bodyLine, m.carryText);
      Hand(m);
    }
    if (!m.carryText.empty()) m.lost = true;  // never written
  }
  return m;
}

std::string RandomWord(std::mt19937& rng) {
  static const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";
  std::string word;
  int length = std::uniform_int_distribution<int>(1, 12)(rng);
  for (int i = 0; i < length; ++i) word += kLetters[rng() % kLetters.size()];
  switch (rng() % 16) {
    case 0: word = "\x03" + std::to_string(rng() % 10) + word; break;  // codes 8 and 9 included
    case 1: word += ".!?,"[rng() % 4]; break;
    case 2: word += "\x03"; break;
    case 3: word = std::string(std::uniform_int_distribution<int>(60, 80)(rng), '-'); break;
    default: break;
  }
  return word;
}

std::string RandomLine(std::mt19937& rng) {
  std::size_t target = std::uniform_int_distribution<std::size_t>(0, 110)(rng);
  if (rng() % 8 == 0) target = 0;
  std::string line;
  // Length is checked only before a word is added, so a line can pass its target by nearly a whole
  // word, dashes included.
  while (line.size() < target) {
    if (!line.empty()) line += rng() % 10 == 0 ? "  " : " ";
    line += RandomWord(rng);
  }
  if (rng() % 10 == 0) line += ' ';
  if (rng() % 10 == 0) line += '\x01';
  return line;
}

TEST(ReflowReference, SameQuoteWhereTheClassicReflowLosesNothing) {
  std::mt19937 rng(20261222);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> body(std::uniform_int_distribution<std::size_t>(0, 12)(rng));
    for (std::string& line : body) line = RandomLine(rng);
    LineRange range;
    if (rng() % 3 == 0) {
      range.startLine = std::uniform_int_distribution<int>(1, 6)(rng);
      range.finishLine = std::uniform_int_distribution<int>(0, 14)(rng);
    }
    Model model = RunModel(body, range);
    if (model.lost) continue;
    // Counted so that too many skipped rounds fail the test.
    ++compared;
    std::vector<std::string> lines = BodyLines(Message(body), range);
    ASSERT_EQ(lines, model.out) << "round " << round << "\nbody:\n"
                                << ReadableLines(body) << "engine:\n"
                                << ReadableLines(lines) << "classic:\n"
                                << ReadableLines(model.out);
  }
  // The generator is meant to stay mostly within the classic bounds.
  EXPECT_GT(compared, 1500);
}

}  // namespace
