// Messages that the quote engines are held side by side on: the hostile
// cases (long lines and carries, codes at the window's end, odd line ends,
// byte 26) and random ones, in code page 437 and in UTF-8. For tests.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "quote/output/quote_testing.h"
#include "support/run_program.h"

namespace engine_cases {

using quote_testing::Crlf;
using quote_testing::Message;

// A char array, so a range-for over it also yields the closing '\0', which a loop over the styles
// has to skip.
inline constexpr char kStyles[] = "12345678AB";
// Kept apart from the text after it because a hex escape takes in every hex digit that follows:
// "\x03" and "1bb" written as one literal would not be byte 3 and three characters.
inline const std::string kC = "\x03";

// Gives exactly bytes bytes, the same on each call; bytes must be at least 1, as back() needs a
// character. The last byte is never a blank: Words(10, 1) builds "w1_0 w1_1 " and returns "w1_0
// w1_1e".
inline std::string Words(std::size_t bytes, int seed) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) text += "w" + std::to_string(seed) + "_" + std::to_string(i) + " ";
  text.resize(bytes);
  if (text.back() == ' ') text.back() = 'e';
  return text;
}

// The index serves as the seed, so no two lines are alike and a lost or swapped line shows.
inline std::vector<std::string> Repeated(std::size_t count, std::size_t bytes) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) lines.push_back(Words(bytes, static_cast<int>(i)));
  return lines;
}

struct MessageCase {
  const char* what;
  std::string message;
};

inline std::vector<MessageCase> MessageCases() {
  std::string codes;
  // 150000 codes of two bytes each make 300000 bytes without any text between them.
  for (int i = 0; i < 150000; ++i) codes += kC + std::to_string(i % 8);
  return {
      {"the worked example", Message({"I tried the new settings last night and they worked fine. Thanks a lot.",
                                      "See you on Monday.", "", "Bye"})},
      {"no body", Crlf({"JOHN DOE #5", "Mon Jun 14 21:35:08 1993"})},
      {"nothing at all", ""},
      {"a last line without a line end", Message({"one", std::string(70, 'x')}) + "no end"},
      {"lone CRs, lone LFs and a final CR",
       "JOHN\rMon Jun 14 21:35:08 1993\r" + std::string(60, 'a') + " b\rc\nd\r\r\n\n" + Words(130, 1) + "\r"},
      {"byte 26 ends the message", Message({Words(100, 2), "kept"}) + "\x1a" + "never\r\n"},
      {"continuation marks", Message({Words(63, 3) + "\x01", Words(64, 4) + "\x01", "\x01", Words(90, 5) + "\x01"})},
      {"two marks: only the last one goes",
       Message({Words(70, 12) + "\x01\x01", "short\x01\x01", Words(64, 13) + "\x01\x01", "\x01\x01", "x"})},
      {"codes on and around the window's end",
       Message({std::string(63, 'a') + kC + "1bb", std::string(62, 'x') + kC + "8 y", "a" + kC + "3b",
                kC + "1" + kC + "2" + kC + "3" + kC + "4" + kC + "5" + std::string(70, 'z'), Words(70, 6) + kC,
                kC + "9" + Words(80, 7)})},
      {"sentence ends before carried text", Message({Words(60, 8) + " tail.", "next", Words(60, 9) + " tail?", ""})},
      {"a carry longer than a line before a long line",
       Message({Words(60, 10) + " " + std::string(63, 'r') + " " + std::string(10, 's'), std::string(64, 'q'), "end"})},
      {"a paragraph of 286-byte lines (the carry passes the bound)", Message(Repeated(100, 286))},
      {"the paragraph, then short lines",
       [] {
         // The body has to be built and then extended, which takes statements, hence the lambda
         // called on the spot.
         std::vector<std::string> body = Repeated(40, 286);
         body.insert(body.end(), {"short end.", "", "new paragraph"});
         return Message(body);
       }()},
      {"carry_bound.msg, where the bound shows", ReadFileBytes(TestDataPath("quote/carry_bound.msg"))},
      {"a line of 100 KB of words, longer than a read block", Message({"before", Words(100000, 11), "after"})},
      {"a line of 100 KB without a blank", Message({std::string(100000, 'n'), "x"})},
      {"300 KB of codes, one line wider than the write block", Message({codes, "after"})},
  };
}

// The order and number of draws from rng fix what a seed produces, so a new draw here changes
// every later word and line of that seed.
inline std::string RandomWord(std::mt19937& rng) {
  std::string word(std::uniform_int_distribution<std::size_t>(1, 12)(rng), 'a');
  for (char& c : word) c = static_cast<char>('a' + rng() % 26);
  switch (rng() % 14) {
    case 0: return kC + std::to_string(rng() % 10) + word;  // codes 8 and 9 included
    case 1: return word + ".!?,"[rng() % 4];
    case 2: return word + kC;
    // Drops the word drawn above for a run of 60 to 300 hyphens, which offers no blank to break
    // at.
    case 3: return std::string(std::uniform_int_distribution<std::size_t>(60, 300)(rng), '-');
    default: return word;
  }
}

inline std::string RandomLine(std::mt19937& rng) {
  // A limit is drawn first, then a length up to it, so short lines come up more often than long
  // ones. The target is a lower bound: the last word may run past it.
  std::size_t limits[] = {0, 40, 70, 110, 300, 1200};
  std::size_t target = std::uniform_int_distribution<std::size_t>(0, limits[rng() % 6])(rng);
  std::string line;
  while (line.size() < target) {
    if (!line.empty()) line += rng() % 10 == 0 ? "  " : " ";
    line += RandomWord(rng);
  }
  if (rng() % 10 == 0) line += ' ';
  if (rng() % 10 == 0) line += '\x01';
  // Drawn apart from the mark above, so a line can end in none, one or two marks; reading takes
  // off only the last.
  if (rng() % 25 == 0) line += '\x01';
  return line;
}

// UTF-8 words: two-byte letters, wide characters, combining marks (on a
// blank too), clusters of several code points, and
// bytes that are no valid sequence (repaired into their code page 437
// characters, so the line grows).
inline std::string RandomUtf8Word(std::mt19937& rng) {
  // No piece begins with a continuation byte, so the cut-off sequences stay invalid whatever
  // follows them. Clusters do form across pieces: a lone joiner, combining mark or regional
  // indicator can attach to its neighbour.
  static const char* const kPieces[] = {
      "é", "ü",  "山",           "田", "한", "e\xCC\x81",  "\xCC\x81", "\xE9",   "\xC3",    "\xF0\x9F\x98", "😀",
      "x", "ab", "\xE2\x80\x8B", "ÿ",  "🇩🇪", "\U0001F1E9", "👨\u200D👩", "\u200D", "k\u093E", " \u0301",      "👍🏽"};
  std::string word;
  for (std::size_t n = std::uniform_int_distribution<std::size_t>(1, 8)(rng); n > 0; --n) {
    word += kPieces[rng() % std::size(kPieces)];
  }
  if (rng() % 8 == 0) word = kC + std::to_string(rng() % 10) + word;
  if (rng() % 10 == 0) word += '.';
  return word;
}

inline std::string RandomUtf8Line(std::mt19937& rng) {
  if (rng() % 3 == 0) return RandomLine(rng);  // ASCII lines take the classic way, beside the others
  // These count bytes, not columns: a character such as "山" takes three bytes but two columns, so
  // a line here is often narrower than its target.
  std::size_t limits[] = {0, 40, 70, 110, 300, 1200};
  std::size_t target = std::uniform_int_distribution<std::size_t>(0, limits[rng() % 6])(rng);
  std::string line;
  while (line.size() < target) {
    if (!line.empty()) line += ' ';
    line += rng() % 3 == 0 ? RandomWord(rng) : RandomUtf8Word(rng);
  }
  if (rng() % 10 == 0) line += '\x01';
  return line;
}

}  // namespace engine_cases
