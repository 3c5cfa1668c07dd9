// The frames the in-place engine writes around a body line are the style
// writers' own, in every style and with every configuration the tests
// keep: a style whose body phase changes must change its frame too.
#include "quote/body_frames.h"

#include <gtest/gtest.h>

#include "quote/job.h"
#include "quote/quote_testing.h"
#include "quote/style_set.h"
#include "support/run_program.h"
#include "quote/test_run.h"

namespace {

using namespace quote_testing;

std::string BodyPhaseOf(char style, std::string_view body) {
  std::string out;
  ByteWriter writer = ByteWriterOnMemory(&out, FileRole::kQuote);
  QuoteSink sink;
  sink.file = &writer;
  QuoteJob job;
  job.run = TestRunNow();
  job.sink = &sink;
  job.chosenStyle = style;
  AssignText(job.bodyLine, body);
  WriteStylePhase(job, kBodyPhase);
  FlushBytes(writer);
  return out;
}

TEST(BodyFrames, AreWhatTheStyleWritersPutAroundABodyLine) {
  const std::string body = Padded("Quoted \x03" "3text", 66);
  for (const char* configuration : {"", "colors.cfg", "custom.cfg"}) {
    ResetTestConfiguration();
    if (*configuration != '\0') {
      std::string cfg = ReadFileBytes(TestDataPath(std::string("quote/") + configuration));
      TextReader reader = TextReaderOnBytes(cfg, FileRole::kConfiguration);
      ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
    }
    for (char style : std::string_view("12345678AB")) {
      BodyFrame frame;
      ASSERT_TRUE(FindBodyFrame(TestRun().templates, style, frame)) << style;
      EXPECT_EQ(Readable(frame.left + body + frame.right + "\r\n"), Readable(BodyPhaseOf(style, body)))
          << "style " << style << ", configuration " << configuration;
    }
  }
  BodyFrame frame;
  for (char other : {'0', '9', 'a', 'C', '\x1b'}) EXPECT_FALSE(FindBodyFrame(TestRun().templates, other, frame)) << int{other};
  ResetTestConfiguration();
}

}  // namespace
