/*
 * Checks message reading against tables of raw bytes and the results they must give. The date
 * cases call MakeDateText directly, while the header and body cases lay a reader over the bytes
 * and hang it on a bare QuoteJob. ReadMessageHeader runs before ReadBodyLine, as it moves the
 * reader past the two header lines and takes over the reading options that the body lines are read
 * under.
 */
#include "quote/message/message_reader.h"

#include <gtest/gtest.h>

#include "quote/output/quote_testing.h"
#include "quote/output/test_run.h"

namespace {

using namespace quote_testing;

struct DateCase {
  std::string dateLine, dateText;
};

TEST(MakeDateText, FollowsTheDateLineLayout) {
  // "Fri Jun  4 21:35:08 1993" loses its first 8 characters, then 12 from position 3, which leaves
  // " 493". The new dash makes that " 4-93", and the month with its zero in front gives "06-
  // 4-93". Text after the year, such as " EST", falls to the cuts to 8 bytes.
  const DateCase cases[] = {
      {"Mon Jun 14 21:35:08 1993", "06-14-93"},
      {"Sat Oct 30 08:00:00 1993", "10-30-93"},
      {"Fri Jun  4 21:35:08 1993", "06- 4-93"},
      {"Mon Jun 14 21:35:08 1993 EST", "06-14-93"},
      {"Tue Dec 31 23:59:59 1999", "12-31-99"},
      {"Wed Jan  1 00:00:00 2000", "01- 1-00"},
      // Several month names: the highest month number wins.
      {"Dec Jan 14 21:35:08 1993", "12-14-93"},
      {"Mon jun 14 21:35:08 1993", "-14-93"},  // case matters: no month
      {"", "--"},
      {"Mon Jun", "06--"},
      {"Mon Jun 14", "06-14-"},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(MakeDateText(c.dateLine), c.dateText) << "date line [" << c.dateLine << "]";
  }
}

struct HeaderCase {
  std::string message, fromName, dateText;
};

TEST(ReadMessageHeader, ReadsSenderAndDate) {
  const HeaderCase cases[] = {
      {"JOHN DOE #5   \r\nMon Jun 14 21:35:08 1993\r\n", "JOHN DOE #5", "06-14-93"},
      // 37 bytes, three blanks, more: cut to 40, then trimmed.
      {std::string(37, 'S') + "   TAIL\r\nSat Oct 30 08:00:00 1993\r\n", std::string(37, 'S'), "10-30-93"},
      {"      \r\nSat Oct 30 08:00:00 1993\r\n", "", "10-30-93"},
      {"ONLY A SENDER", "ONLY A SENDER", "--"},
      {"", "", "--"},
      {"LONE CR\rSat Oct 30 08:00:00 1993\r", "LONE CR", "10-30-93"},
      {"A\nB\r\nSat Oct 30 08:00:00 1993", "A\nB", "10-30-93"},
      {std::string("NUL\0NAME\r\n", 10) + "Jun", std::string("NUL\0NAME", 8), "06--"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(Readable(c.message));
    // The plain reader keeps a lone LF inside a line, as the "A\nB" case expects.
    // MessageReaderOnBytes would go by the first line end and split there.
    TextReader reader = TextReaderOnBytes(c.message, FileRole::kMessage);
    QuoteJob job;
    // ReadMessageHeader follows job.run to the options, so the run must be set before the call.
    job.run = TestRunNow();
    job.message = &reader;
    ReadMessageHeader(job);
    EXPECT_EQ(job.header.fromName, c.fromName);
    EXPECT_EQ(job.fromLength, static_cast<int>(c.fromName.size()));
    EXPECT_EQ(job.header.toName, "ALL");
    EXPECT_EQ(job.toLength, 3);
    EXPECT_EQ(job.header.dateText, c.dateText);
  }
}

struct BodyCase {
  std::string body;                // bytes after the two header lines
  std::vector<std::string> lines;  // what ReadBodyLine yields, in order
};

TEST(ReadBodyLine, DeliversLinesWithoutTheContinuationMark) {
  const BodyCase cases[] = {
      {"one\x01\r\ntwo\r\n", {"one", "two"}},
      {"two marks\x01\x01\r\n", {"two marks\x01"}},
      {"in\x01side\r\n", {"in\x01side"}},
      {"\r\n\x01\r\n", {"", ""}},
      {"lone\nLF\r\n", {"lone\nLF"}},
      {"lone\rCR\r\n", {"lone", "CR"}},
      {"ends\x1a hidden\r\n", {"ends"}},
      {"no line end", {"no line end"}},
      {std::string(300, 'x') + "\r\nnext", {std::string(300, 'x'), "next"}},
      {std::string("\0\x02\x1b[31m\x7f\xff", 9) + "\r\n", {std::string("\0\x02\x1b[31m\x7f\xff", 9)}},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(Readable(c.body));
    std::string message = Crlf({"S", "D"}) + c.body;
    TextReader reader = TextReaderOnBytes(message, FileRole::kMessage);
    QuoteJob job;
    job.run = TestRunNow();
    job.message = &reader;
    ReadMessageHeader(job);
    std::vector<std::string> lines;
    while (!AtTextEnd(reader)) {
      ReadBodyLine(job);
      // Stored as a copy, since the next ReadBodyLine clears and refills job.messageLine.
      lines.emplace_back(job.messageLine);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
