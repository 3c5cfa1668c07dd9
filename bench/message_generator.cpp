/*
 * Builds a message from a seeded random sequence and passes it on in chunks. GenerateMessage
 * writes the two header lines, lets the writer for the chosen shape add lines until the body is
 * large enough, and flushes the rest. The writers draw from one Random and add to one Output,
 * whose byte count tells them when to stop. Each draw moves the shared state, so adding, dropping
 * or reordering one changes the bytes that follow for the same seed.
 */
#include "message_generator.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace {

// splitmix64: tiny, and the same numbers on every platform and library.
struct Random {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  // Both ends are included: Between(2, 9) is 2 + Below(8), so 2 to 9. low must not exceed high.
  std::size_t Between(std::size_t low, std::size_t high) { return low + Below(high - low + 1); }
};

// With a color code (2 bytes) and an end mark (1), an 8-letter word takes 11 bytes. Words of more
// than 9 letters could leave NextLine short of its minimum for the 188 to 200 range.
constexpr std::array<std::string_view, 48> kWords = {
    "the",      "a",      "and",     "of",      "to",       "in",       "is",       "it",      "you",     "that",
    "for",      "on",     "was",     "with",    "modem",    "board",    "message",  "reply",   "sysop",   "caller",
    "download", "upload", "file",    "baud",    "night",    "settings", "worked",   "thanks",  "network", "echo",
    "mail",     "door",   "game",    "weekend", "tomorrow", "really",   "question", "answer",  "think",   "maybe",
    "about",    "should", "because", "anyway",  "software", "version",  "config",   "terminal"};
// The period stands twice, so it ends half of the sentences.
constexpr std::array<std::string_view, 4> kSentenceEnds = {".", ".", "!", "?"};
constexpr std::size_t kFlushBytes = 64 * 1024;

// Collects the message and hands it on in chunks of about kFlushBytes.
struct Output {
  const ChunkFn& chunk;
  std::string pending;
  std::size_t bodyBytes = 0;
  void Add(std::string_view bytes) {
    pending += bytes;
    bodyBytes += bytes.size();
    if (pending.size() >= kFlushBytes) Flush();
  }
  // The chunk is a view into pending, which is cleared right after the call, so a receiver has to
  // use or copy the bytes before it returns.
  void Flush() {
    if (!pending.empty()) chunk(pending);
    pending.clear();
  }
};

// One word, now and then ended as a sentence or led by a color code
// (byte 3 and a digit 0-7, which the BBS shows as a color change).
std::string NextWord(Random& random) {
  std::string word;
  if (random.Below(25) == 0) {
    word += '\x03';
    word += static_cast<char>('0' + random.Below(8));
  }
  word += kWords[random.Below(kWords.size())];
  if (random.Below(9) == 0) word += kSentenceEnds[random.Below(kSentenceEnds.size())];
  return word;
}

// A line of words of at least minBytes, and at most maxBytes as long as
// the words allow (the longest word is short enough for both bounds).
std::string NextLine(Random& random, std::size_t minBytes, std::size_t maxBytes) {
  std::size_t target = random.Between(minBytes, maxBytes);
  std::string line = NextWord(random);
  for (;;) {
    std::string word = NextWord(random);
    bool fits = line.size() + 1 + word.size() <= target;
    // A word past the target is still taken while the line is too short. With bounds 188 to 200,
    // target 190, a line of 185 and a word of 8, the result is 194: over the target, but allowed.
    if (!fits && (line.size() >= minBytes || line.size() + 1 + word.size() > maxBytes)) break;
    line += ' ';
    line += word;
  }
  return line;
}

void WriteEditorLines(Random& random, std::size_t bodyBytes, Output& out) {
  // The size is tested between paragraphs only, so the body may run over by up to one paragraph,
  // at most 9 * 81 + 2 = 731 bytes.
  while (out.bodyBytes < bodyBytes) {
    std::size_t lines = random.Between(2, 9);
    for (std::size_t i = 0; i < lines; ++i) out.Add(NextLine(random, 40, 79) + "\r\n");
    out.Add("\r\n");
  }
}

void WriteWideLines(Random& random, std::size_t bodyBytes, Output& out) {
  while (out.bodyBytes < bodyBytes) out.Add(NextLine(random, 188, 200) + "\r\n");
}

void WriteLongLines(Random& random, std::size_t bodyBytes, Output& out) {
  while (out.bodyBytes < bodyBytes) {
    std::string line = NextLine(random, 286, 300);
    // NextLine returns at least 286 bytes, so this only ever cuts. A blank left at the cut becomes
    // a letter, which keeps the line at 286 bytes without a trailing blank.
    line.resize(286);
    if (line.back() == ' ') line.back() = 'e';
    out.Add(line + "\r\n");
  }
}

void WriteOneLine(Random& random, std::size_t bodyBytes, bool withBlanks, Output& out) {
  out.Add(NextWord(random));
  while (out.bodyBytes < bodyBytes) {
    if (withBlanks) out.Add(" ");
    out.Add(NextWord(random));
  }
  out.Add("\r\n");
}

}  // namespace

void GenerateMessage(const MessagePlan& plan, const ChunkFn& chunk) {
  Random random{plan.seed};
  Output out{chunk, {}, 0};
  out.Add("JOHN Q. SAMPLE #1403\r\nMon Jun 14 21:35:08 1993\r\n");
  // The header went through Add too; the reset keeps it out of the body's size.
  out.bodyBytes = 0;
  switch (plan.shape) {
    case BodyShape::kEditorLines: WriteEditorLines(random, plan.bodyBytes, out); break;
    case BodyShape::kOneLine: WriteOneLine(random, plan.bodyBytes, true, out); break;
    case BodyShape::kOneWord: WriteOneLine(random, plan.bodyBytes, false, out); break;
    case BodyShape::kWideLines: WriteWideLines(random, plan.bodyBytes, out); break;
    case BodyShape::kLongLines: WriteLongLines(random, plan.bodyBytes, out); break;
  }
  out.Flush();
}

std::string GenerateMessageText(const MessagePlan& plan) {
  std::string text;
  GenerateMessage(plan, [&text](std::string_view piece) { text += piece; });
  return text;
}

bool WriteMessageFile(const std::string& path, const MessagePlan& plan) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  GenerateMessage(plan, [&](std::string_view chunk) {
    // After one failed or short write ok stays false, and the remaining chunks are generated but
    // not written.
    ok = ok && ::write(fd, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
  });
  return ::close(fd) == 0 && ok;
}
