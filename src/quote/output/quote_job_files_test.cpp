// The quote job on real files: the quote file and QUOTES.CRC in a working
// directory of its own, preview mode, and the ends with exit code 2.
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "fingerprint/fingerprint.h"
#include "message_generator.h"
#include "platform/failing_file_system.h"
#include "platform/file_system.h"

#include "quote/output/quote_job.h"
#include "quote/output/quote_testing.h"
#include "quote/output/test_run.h"
#include "support/fresh_dir_test.h"
#include "support/run_program.h"

namespace {

using namespace quote_testing;

class QuoteJobFiles : public InFreshDirTest {
 protected:
  void SetUp() override {
    InFreshDirTest::SetUp();
    if (HasFatalFailure()) return;
    ResetTestConfiguration();
    message_ = Message({"Thanks for the tip.", "It works now."});
    WriteFileBytes("MSG", message_);
  }

  QuoteSession Session(char style) {
    QuoteSession session;
    session.run = TestRunNow();
    session.messagePath = "MSG";
    session.quotePath = "QUOTE";
    EXPECT_EQ(OpenTextFile("MSG", FileRole::kMessage, session.messageFile), 0);
    session.chosenStyle = style;
    return session;
  }

  std::string message_;
};

TEST_F(QuoteJobFiles, WritesTheQuoteAndItsFingerprint) {
  WriteFileBytes("QUOTE", std::string(5000, 'o'));  // an old, longer quote
  WriteFileBytes("QUOTES.CRC", "00000000");
  QuoteSession session = Session('2');
  RunQuoteJob(session);
  EXPECT_EQ(ReadFileBytes("QUOTE"), Quote(message_, '2'));
  EXPECT_EQ(session.messageFile.fd, -1) << "the message is closed";
  std::string record = ReadFileBytes("QUOTES.CRC");
  EXPECT_EQ(record.size(), 8u);
  EXPECT_NE(record, "00000000");
}

TEST_F(QuoteJobFiles, PreviewWritesNoFileAndKeepsTheMessageOpen) {
  QuoteSession session = Session('5');
  session.previewMode = true;
  std::vector<std::string> shown;
  RunQuoteJob(session, [&](std::string_view line) {
    shown.emplace_back(line);
    return true;
  });
  EXPECT_FALSE(PathExists("QUOTE"));
  EXPECT_FALSE(PathExists("QUOTES.CRC"));
  EXPECT_EQ(shown, SplitCrlf(Quote(message_, '5')));
  EXPECT_GE(session.messageFile.fd, 0);
  // Reopened, the message quotes again from its first line.
  ReopenMessage(session);
  session.previewMode = false;
  RunQuoteJob(session);
  EXPECT_EQ(ReadFileBytes("QUOTE"), Quote(message_, '5'));
}

// The caller's ESC in Preview: the job reads no further than the line
// that was refused, with the whole range or to the end of the message.
TEST_F(QuoteJobFiles, APreviewThatWantsNoMoreLinesStopsReading) {
  std::vector<std::string> body(5000, "A line of the message.");
  WriteFileBytes("MSG", Message(body));
  struct Case {
    LineRange range;
    char style;
  };
  for (Case c : {Case{{1, 0}, '1'}, Case{{1, 5000}, '6'}, Case{{10, 0}, '3'}}) {
    QuoteSession session = Session(c.style);
    session.previewMode = true;
    session.lineRange = c.range;
    int shown = 0;
    RunQuoteJob(session, [&shown](std::string_view) { return ++shown < 3; });
    EXPECT_EQ(shown, 3) << c.style << ": no line is offered after the refusal";
    EXPECT_FALSE(AtTextEnd(session.messageFile)) << c.style << ": the rest of the message stays unread";
  }
}

TEST_F(QuoteJobFiles, AQuoteFileThatCannotBeCreatedEndsWithCode2) {
  EXPECT_EXIT(
      {
        QuoteSession session = Session('1');
        session.quotePath = "missing/QUOTE";
        RunQuoteJob(session);
      },
      testing::ExitedWithCode(2), "");
  EXPECT_FALSE(PathExists("QUOTES.CRC"));
}

TEST_F(QuoteJobFiles, AMessageThatCannotBeReopenedEndsWithCode2) {
  EXPECT_EXIT(
      {
        QuoteSession session = Session('1');
        unlink("MSG");
        ReopenMessage(session);
      },
      testing::ExitedWithCode(2), "");
}

// A large quote on ext4 is written into blocks kept for it ahead, which
// go back at its close: the file ends at its last byte and holds no more
// blocks than its bytes need. Every step of that is advice: when one
// fails, the same quote is written without it.
TEST_F(QuoteJobFiles, ALargeQuoteOnExt4IsWrittenIntoKeptBlocksGivenBackAtItsClose) {
  struct statfs where {};
  ASSERT_EQ(statfs(".", &where), 0);
  const bool ext4 = where.f_type == EXT4_SUPER_MAGIC;
  std::string bytes = GenerateMessageText({BodyShape::kEditorLines, 1024 * 1024, 12});
  WriteFileBytes("MSG", bytes);
  const ProgramOptions saved = TestOptions();
  TestOptions().threads = 1;
  const std::string expected = Quote(bytes, '1');
  struct Case {
    const char* what;
    std::vector<FileFailure> failures;
  } cases[] = {{"nothing fails", {}},
               {"the file system cannot be told", {{FileCall::kFstatfs, "QUOTE", 1, EIO}}},
               {"no room to keep", {{FileCall::kFallocate, "QUOTE", 1, ENOSPC}}},
               {"the file system keeps none", {{FileCall::kFallocate, "QUOTE", 1, EOPNOTSUPP}}},
               {"the kept blocks cannot be given back", {{FileCall::kFtruncate, "QUOTE", 1, EIO}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailingFileSystem recording;
    recording.failures = c.failures;
    UseFileSystem(&recording);
    QuoteSession session = Session('1');
    RunQuoteJob(session);
    UseFileSystem(nullptr);
    EXPECT_EQ(ReadFileBytes("QUOTE"), expected);
    EXPECT_EQ(ReadFileBytes("QUOTES.CRC"), FingerprintFile("QUOTE", FingerprintOpen::kReadOnly));
    auto count = [&](FileCall call) {
      return std::count_if(recording.calls.begin(), recording.calls.end(),
                           [&](const RecordedCall& r) { return r.call == call && r.path == "QUOTE"; });
    };
    bool kept = ext4 && c.failures.empty();
    EXPECT_EQ(count(FileCall::kFallocate), ext4 && c.what != cases[1].what ? 1 : 0);
    if (kept) {
      EXPECT_EQ(count(FileCall::kFtruncate), 1);
      struct stat info {};
      ASSERT_EQ(stat("QUOTE", &info), 0);
      EXPECT_LT(info.st_blocks * 512, info.st_size + 64 * 1024) << "the kept blocks were not given back";
    }
  }
  // A small quote keeps nothing ahead, on any file system.
  FailingFileSystem recording;
  UseFileSystem(&recording);
  WriteFileBytes("MSG", message_);
  QuoteSession session = Session('1');
  RunQuoteJob(session);
  UseFileSystem(nullptr);
  for (const RecordedCall& call : recording.calls) {
    EXPECT_NE(call.call, FileCall::kFallocate);
    EXPECT_NE(call.call, FileCall::kFstatfs);
  }
  TestOptions() = saved;
}

}  // namespace
