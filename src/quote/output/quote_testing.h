// Helpers for the quoting engine's tests: quote a message held in memory
// and take the body lines back out, and compare bytes readably.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "options/program_options.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "quote/output/quote_job.h"
#include "quote/output/test_run.h"
#include "quote/styles/style_table.h"

namespace quote_testing {

inline std::string Crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// A message with a sender, a date line and the given body lines.
inline std::string Message(const std::vector<std::string>& body) {
  return Crlf({"JOHN DOE #5", "Mon Jun 14 21:35:08 1993"}) + Crlf(body);
}

inline std::string Quote(std::string_view messageBytes, char style, LineRange range = {},
                         QuoteEngine engine = QuoteEngine::kAny) {
  TextReader reader = TextReaderOnBytes(messageBytes, FileRole::kMessage);
  return QuoteMessageToString(TestRun(), reader, style, range, engine);
}

// The same from the file at path, read as a BBS's message file is (reads
// straight into place past the first block).
inline std::string QuoteFile(const std::string& path, char style, LineRange range = {},
                             QuoteEngine engine = QuoteEngine::kAny) {
  TextReader reader;
  EXPECT_EQ(OpenTextFile(path, FileRole::kMessage, reader), 0);
  std::string quote = QuoteMessageToString(TestRun(), reader, style, range, engine);
  CloseTextFile(reader);
  return quote;
}

inline std::vector<std::string> SplitCrlf(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string_view::npos; at = bytes.find("\r\n", from)) {
    lines.emplace_back(bytes.substr(from, at - from));
    from = at + 2;
  }
  EXPECT_EQ(from, bytes.size()) << "quote does not end with CR LF";
  return lines;
}

// The lines the re-flow handed to the style: quoted through custom style
// A with an empty header and footer, which adds nothing to a body line.
inline std::vector<std::string> BodyLines(std::string_view messageBytes, LineRange range = {}) {
  ResetTestConfiguration();
  std::vector<std::string> lines = SplitCrlf(Quote(messageBytes, 'A', range));
  EXPECT_GE(lines.size(), 2u);
  if (lines.size() < 2) return {};
  return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
}

// text followed by blanks to width bytes.
inline std::string Padded(std::string text, std::size_t width = 64) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

inline std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

inline std::vector<std::string> Words(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + " ";
  return Words(all);
}

inline std::string Readable(std::string_view bytes) { return cp437::ToUtf8(bytes); }

// Where two quotes part, without printing megabytes: their sizes, the
// first byte that differs and 80 bytes on either side of it.
inline std::string FirstDifference(const std::string& a, const std::string& b, std::string_view aName,
                                   std::string_view bName) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  std::size_t from = at > 80 ? at - 80 : 0;
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " +
         std::to_string(at) + "\n  " + std::string(aName) + ": [" + Readable(a.substr(from, 160)) + "]\n  " +
         std::string(bName) + ": [" + Readable(b.substr(from, 160)) + "]";
}

// The quote of message on four threads in chunks of each size, from
// memory and (fromFile) from the file MSG that holds it, against single,
// the quote of one pass.
inline void ExpectSameOnThreads(const std::string& single, const std::string& what, const std::string& message,
                                char style, const std::vector<std::size_t>& chunkSizes, bool fromFile) {
  for (std::size_t chunk : chunkSizes) {
    TestOptions().threads = 4;
    TestOptions().testChunkBytes = chunk;
    for (bool file : {false, fromFile}) {
      std::string threaded = file ? QuoteFile("MSG", style) : Quote(message, style);
      ASSERT_TRUE(single == threaded) << what << ", style " << style << ", chunks of " << chunk << " bytes"
                                      << (file ? " from a file" : "") << ": "
                                      << FirstDifference(single, threaded, "single pass", "threads")
                                      << (message.size() < 4096 ? "\nmessage: [" + Readable(message) + "]" : "");
    }
  }
}

inline std::string ReadableLines(const std::vector<std::string>& lines) {
  std::ostringstream out;
  for (const std::string& line : lines) out << "  [" << Readable(line) << "] (" << line.size() << ")\n";
  return out.str();
}

}  // namespace quote_testing
