// The body on threads against the single pass: the same quote, byte for
// byte, and the same fingerprint. Tiny chunks make every cut, every
// second quote from a real carry and every stretch without a blank line
// happen on small messages.
#include "quote/chunks/parallel_body.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fingerprint/crc32.h"
#include "fingerprint/fingerprint.h"
#include "message_generator.h"
#include "options/program_options.h"
#include "platform/exit.h"
#include "platform/failing_file_system.h"
#include "platform/file_system.h"
#include "platform/output.h"
#include "platform/work_queue.h"
#include "quote/output/engine_cases.h"
#include "quote/output/quote_job.h"
#include "quote/output/quote_testing.h"
#include "quote/output/test_run.h"
#include "support/fresh_dir_test.h"
#include "support/run_program.h"

namespace {

using namespace quote_testing;
using namespace engine_cases;

// Chunk sizes from a byte (a cut after nearly every blank line) to a few
// lines' worth.
constexpr std::size_t kChunkSizes[] = {1, 9, 100, 700, 4096};

class ParallelBody : public InFreshDirTest {
 protected:
  void SetUp() override {
    InFreshDirTest::SetUp();
    saved_ = TestOptions();
    ResetTestConfiguration();
  }
  void TearDown() override {
    TestOptions() = saved_;
    FailThreadStartForTests(0);
    InFreshDirTest::TearDown();
  }

  // The message from a file (straight reads past the first block) and
  // from memory, in each style, on threads with each chunk size, against
  // the single pass.
  void ExpectSameQuotes(const std::string& what, const std::string& message, std::string_view styles,
                        const std::vector<std::size_t>& chunkSizes, bool fromFile = true) {
    if (fromFile) WriteFileBytes("MSG", message);
    for (char style : styles) {
      TestOptions().threads = 1;
      ExpectSameOnThreads(Quote(message, style, {}, QuoteEngine::kInPlace), what, message, style, chunkSizes, fromFile);
      if (testing::Test::HasFatalFailure()) return;
    }
  }

  ProgramOptions saved_;
};

TEST_F(ParallelBody, TheHostileMessagesQuoteAsInOnePass) {
  for (const MessageCase& c : MessageCases()) {
    ExpectSameQuotes(c.what, c.message, c.message.size() < 20000 ? kStyles : "14A", {1, 9, 100, 4096});
  }
}

// Random bodies with blank lines often: cuts fall after long carries,
// between codes, before the last line and after it.
TEST_F(ParallelBody, RandomMessagesQuoteAsInOnePass) {
  std::mt19937 rng(20261225);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> body(std::uniform_int_distribution<std::size_t>(0, 60)(rng));
    for (std::string& line : body) line = rng() % 4 == 0 ? "" : RandomLine(rng);
    std::string message = Message(body);
    if (rng() % 8 == 0 && !message.empty()) message.pop_back();  // a lone CR at the end
    if (rng() % 8 == 0) message += "tail without a line end";
    std::size_t chunk = kChunkSizes[round % 4];
    ExpectSameQuotes("round " + std::to_string(round), message, std::string(1, kStyles[round % 10]), {chunk},
                     round % 5 == 0);
  }
}

TEST_F(ParallelBody, UTF8AndEveryColorDialectQuoteAsInOnePass) {
  std::mt19937 rng(23);
  for (ColorDialect dialect : {ColorDialect::kHeart, ColorDialect::kCtrlA, ColorDialect::kPipe, ColorDialect::kNone}) {
    for (Charset charset : {Charset::kCp437, Charset::kUtf8}) {
      saved_.colors = dialect;
      saved_.charset = charset;
      TestOptions() = saved_;
      for (int round = 0; round < 25; ++round) {
        std::vector<std::string> body(std::uniform_int_distribution<std::size_t>(10, 60)(rng));
        for (std::string& line : body) line = rng() % 4 == 0 ? "" : RandomUtf8Line(rng);
        ExpectSameQuotes("dialect " + std::to_string(static_cast<int>(dialect)) + ", charset " +
                             std::to_string(static_cast<int>(charset)) + ", round " + std::to_string(round),
                         Message(body), "1A", {9, 300}, false);
      }
    }
  }
  saved_ = ProgramOptions{};
}

// The benchmark's message shapes, smaller, with the real chunk size too.
TEST_F(ParallelBody, TheBenchmarkMessagesQuoteAsInOnePass) {
  constexpr std::size_t kMiB = 1024 * 1024;
  const MessagePlan plans[] = {{BodyShape::kEditorLines, 5 * 1024, 1}, {BodyShape::kEditorLines, 2 * kMiB, 2},
                               {BodyShape::kOneLine, kMiB / 4, 3},     {BodyShape::kOneWord, kMiB / 4, 4},
                               {BodyShape::kWideLines, kMiB, 5},       {BodyShape::kLongLines, kMiB, 6}};
  for (const MessagePlan& plan : plans) {
    ExpectSameQuotes("benchmark message of seed " + std::to_string(plan.seed), GenerateMessageText(plan), "1",
                     {100, 4096, kThreadChunkBytes});
  }
}

TEST_F(ParallelBody, ThreadsStartOnlyForALargeEnoughRegularFileOrMemory) {
  BodyChunking chunking{4, 1000};
  TextReader reader = TextReaderOnBytes(std::string(8000, 'x'), FileRole::kMessage);
  EXPECT_TRUE(BodyWantsThreads(reader, chunking));
  reader = TextReaderOnBytes(std::string(7999, 'x'), FileRole::kMessage);
  EXPECT_FALSE(BodyWantsThreads(reader, chunking));
  reader = TextReaderOnBytes(std::string(8000, 'x'), FileRole::kMessage);
  EXPECT_FALSE(BodyWantsThreads(reader, {1, 1000})) << "one thread is the single pass";
  ASSERT_EQ(OpenTextFile("/dev/zero", FileRole::kMessage, reader), 0);
  EXPECT_FALSE(BodyWantsThreads(reader, chunking)) << "a device has no size to go by";
  CloseTextFile(reader);
}

// A thread that cannot start means one pass, and the same quote.
TEST_F(ParallelBody, AThreadThatCannotStartMeansOnePass) {
  const std::string message = GenerateMessageText({BodyShape::kEditorLines, 100 * 1024, 7});
  for (int nth : {1, 2, 3}) {
    FailThreadStartForTests(nth);
    ExpectSameQuotes("thread " + std::to_string(nth) + " refused", message, "1", {1000});
  }
}

// The fingerprint joined from the chunks' folds is the quote file's CRC.
TEST_F(ParallelBody, TheJoinedFingerprintIsTheQuotesCrc) {
  const std::string message = GenerateMessageText({BodyShape::kEditorLines, 300 * 1024, 8}) +
                              Message(Repeated(50, 286)).substr(32) + "\r\n\r\n" + Words(200000, 3);
  WriteFileBytes("MSG", message);
  for (ColorDialect dialect : {ColorDialect::kHeart, ColorDialect::kPipe}) {
    TestOptions().colors = dialect;
    TestOptions().threads = 4;
    TestOptions().testChunkBytes = 2000;
    QuoteSession session;
    session.run = TestRunNow();
    session.messagePath = "MSG";
    session.quotePath = "QUOTE";
    ASSERT_EQ(OpenTextFile("MSG", FileRole::kMessage, session.messageFile), 0);
    session.chosenStyle = '3';
    RunQuoteJob(session);
    std::string quote = ReadFileBytes("QUOTE");
    EXPECT_EQ(ReadFileBytes("QUOTES.CRC"), FormatHex8(UpdateCrcBlock(0, quote)));
    TestOptions().threads = 1;
    EXPECT_EQ(quote, Quote(message, '3', {}, QuoteEngine::kInPlace));
  }
}

// In a child: the quote job on threads, with one file call failing.
void QuoteWithFailure(FileFailure failure, Reflow reflow) {
  std::string ignored;
  ConsoleCaptureBegin(&ignored);
  ConsoleInit();
  static FailingFileSystem failing;
  failing.failures = {failure};
  UseFileSystem(&failing);
  TestOptions().threads = 4;
  TestOptions().reflow = reflow;
  QuoteSession session;
  session.run = TestRunNow();
  session.messagePath = "MSG";
  session.quotePath = "QUOTE";
  if (OpenTextFile("MSG", FileRole::kMessage, session.messageFile) != 0) _exit(9);
  session.chosenStyle = '1';
  RunQuoteJob(session);
  _exit(0);
}

// A failed read or write in the middle of the threaded body ends the run
// with its run-time error, as in one pass, and leaves no quote, by
// either rule set.
TEST_F(ParallelBody, AFailedFileCallEndsTheRunAsInOnePass) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WriteFileBytes("MSG", GenerateMessageText({BodyShape::kEditorLines, 3 * 1024 * 1024, 9}));
  struct Case {
    const char* what;
    FileFailure failure;
    int exitCode;
  } cases[] = {
      {"the 5th read of the message", {FileCall::kRead, "MSG", 5, EIO}, 100},
      {"the 3rd write of the quote", {FileCall::kWrite, "QUOTE", 3, ENOSPC}, 101},
      {"the 40th write of the quote", {FileCall::kWrite, "QUOTE", 40, EIO}, 101},
      {"closing the quote", {FileCall::kClose, "QUOTE", 1, EIO}, 101},
  };
  for (Reflow reflow : {Reflow::kClassic, Reflow::kParagraphs}) {
    for (const Case& c : cases) {
      EXPECT_EXIT(QuoteWithFailure(c.failure, reflow), testing::ExitedWithCode(c.exitCode), "") << c.what;
      EXPECT_FALSE(PathExists("QUOTE")) << c.what;
      EXPECT_FALSE(PathExists("QUOTES.CRC")) << c.what;
    }
  }
}

// Every read of the message, by either rule set, on one thread or four,
// and every read of its quote in check mode lands on a 64-byte boundary,
// where the kernel copies fastest: after a header of any length, across
// lines longer than a read, around every cut of the chunks.
TEST_F(ParallelBody, EveryReadOfTheMessageAndTheQuoteIsAligned) {
  const std::string ordinary = GenerateMessageText({BodyShape::kEditorLines, 3 * 1024 * 1024, 10});
  const std::string longLines = "SOMEONE WITH AN ODD NAME\r\nMon Jun 14 21:35:08 1993\r\n" + Words(150000, 4) +
                                "\r\n\r\n" + Words(90000, 5) + "\r\n";
  struct Case {
    const char* what;
    const std::string& message;
    std::size_t chunk;  // 0: the run's own
  } cases[] = {{"an ordinary message", ordinary, 0},
               {"an ordinary message in small chunks", ordinary, 1000},
               {"lines longer than a read", longLines, 0},
               {"lines longer than a read in small chunks", longLines, 700}};
  for (const Case& c : cases) {
    WriteFileBytes("MSG", c.message);
    for (Reflow reflow : {Reflow::kClassic, Reflow::kParagraphs}) {
      for (int threads : {1, 4}) {
        SCOPED_TRACE(std::string(c.what) + (reflow == Reflow::kClassic ? ", classic" : ", paragraphs") + ", " +
                     std::to_string(threads) + " threads");
        TestOptions().threads = threads;
        TestOptions().reflow = reflow;
        TestOptions().testChunkBytes = c.chunk;
        FailingFileSystem recording;
        UseFileSystem(&recording);
        QuoteSession session;
        session.run = TestRunNow();
        session.messagePath = "MSG";
        session.quotePath = "QUOTE";
        ASSERT_EQ(OpenTextFile("MSG", FileRole::kMessage, session.messageFile), 0);
        session.chosenStyle = '1';
        RunQuoteJob(session);
        FingerprintFile("QUOTE", FingerprintOpen::kReadOnly, {threads});
        UseFileSystem(nullptr);
        int messageReads = 0;
        int quoteReads = 0;
        for (const RecordedRead& read : recording.reads) {
          if (read.path != "MSG" && read.path != "QUOTE") continue;
          (read.path == "MSG" ? messageReads : quoteReads) += 1;
          EXPECT_TRUE(read.aligned) << "read " << messageReads + quoteReads << " of " << read.path;
        }
        EXPECT_GT(messageReads, 1);
        EXPECT_GT(quoteReads, 1);
      }
    }
  }
}

}  // namespace
