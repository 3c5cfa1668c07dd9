/*
 * Fills the same random texts twice, once with a shape that lets whole runs be taken at a time and
 * once word by word, and requires equal lines. Fill drives the filler in the order it needs: start
 * a line, add each text, finish. A sink callback gathers the output, so the written lines are
 * compared but not the column counts reported with them.
 */
#include "quote/paragraph/paragraph_fill.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Filled {
  std::vector<std::string> lines;
};

// Copies the view into a string of its own, so the result does not depend on how long the filler
// keeps its buffer.
void Collect(void* context, std::string_view line, std::size_t) {
  static_cast<Filled*>(context)->lines.emplace_back(line);
}

// Fills the message lines (their text from its first non-blank) into one
// paragraph with the given shape for every line.
std::vector<std::string> Fill(const FillWindow& window, const std::vector<std::string>& texts, bool wordByWord,
                              std::size_t indent, std::size_t continuation) {
  Filled out;
  LineSink sink{Collect, &out};
  FilledLine line;
  StartFilledLine(line, window, indent, continuation);
  for (const std::string& text : texts) {
    bool ascii = true;
    bool codes = false;
    for (char c : text) {
      ascii &= static_cast<unsigned char>(c) < 0x80;
      codes |= c == '\x03';
    }
    // A byte is a column only without color codes, and then in ASCII or a single-byte code page:
    // in UTF-8 "é" is two bytes but one column.
    TextShape shape = wordByWord ? TextShape{} : TextShape{!codes && (ascii || !window.utf8), false};
    AddWords(line, window, text, shape, sink);
  }
  FinishFilledLine(line, window, sink);
  return out.lines;
}

// Whole runs at a time must give the lines a word at a time gives, at
// every window, indent and separator; codes inside words and wide
// characters included.
TEST(FillLines, RunsAtATimeMatchWordByWord) {
  std::mt19937 rng(7);
  // The literals are split after \x03 because a hex escape takes in every hex digit that follows
  // it. The 70-column word is wider than the widest window drawn below, 69.
  const std::vector<std::string> words = {"a",
                                          "to",
                                          "word",
                                          "sentence.",
                                          "end!",
                                          "x?",
                                          std::string(30, 'w'),
                                          std::string(70, 'v'),
                                          "\x03"
                                          "1red",
                                          "mid\x03"
                                          "2dle",
                                          "漢字漢字",
                                          "é"};
  for (int round = 0; round < 4000; ++round) {
    FillWindow window;
    window.utf8 = round % 3 == 0;
    window.columns = 20 + rng() % 50;
    window.breakWideWords = round % 2 == 0;
    window.prefix = round % 4 == 0 ? "> " : "";
    std::vector<std::string> texts;
    // Counts down to 0 inclusive, so there are one to five texts and texts.front() below exists.
    for (int t = static_cast<int>(rng() % 5); t >= 0; --t) {
      std::string text;
      for (int w = static_cast<int>(1 + rng() % 12); w > 0; --w) {
        if (!text.empty()) text += rng() % 6 == 0 ? "  " : " ";
        text += words[rng() % words.size()];
      }
      texts.push_back(text);
    }
    std::size_t indent = rng() % 5;
    std::size_t continuation = rng() % 5;
    ASSERT_EQ(Fill(window, texts, false, indent, continuation), Fill(window, texts, true, indent, continuation))
        << "window " << window.columns << (window.utf8 ? " utf-8" : "") << ", first text " << texts.front();
  }
}

}  // namespace
