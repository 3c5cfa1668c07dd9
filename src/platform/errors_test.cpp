/*
 * Checks the mapping from errno to DOS number, the layout of the run-time error message, and that
 * ending on a file error exits with the mapped number.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/exit.h"

namespace {

TEST(ErrorsTest, SystemErrorsMapToDosNumbers) {
  struct Case {
    int systemError;
    FileOp op;
    int dos;
  } cases[] = {
      {ENOENT, FileOp::kOpen, 2},    {ENOTDIR, FileOp::kCreate, 3}, {EMFILE, FileOp::kOpen, 4},
      {ENFILE, FileOp::kOpen, 4},    {EACCES, FileOp::kOpen, 5},    {EPERM, FileOp::kDelete, 5},
      {EROFS, FileOp::kCreate, 5},   {EISDIR, FileOp::kOpen, 5},    {EIO, FileOp::kRead, 100},
      {ENOSPC, FileOp::kWrite, 101}, {EIO, FileOp::kWrite, 101},    {EPIPE, FileOp::kWrite, 101},
      {EBADF, FileOp::kRead, 104},   {EBADF, FileOp::kWrite, 105},  {EBADF, FileOp::kClose, 103},
  };
  // EIO and EPIPE have no entry of their own, so the operation decides: 100 for a read, 101 for a
  // write. EBADF also varies with the operation.
  for (const auto& c : cases) {
    EXPECT_EQ(DosErrorNumber(c.systemError, c.op), c.dos) << c.systemError;
  }
}

TEST(ErrorsTest, MessageHasThreeDigitsAndTheLocation) {
  EXPECT_EQ(RuntimeErrorText(2, FileRole::kConfiguration, FileOp::kOpen), "Runtime error 002 at 0003:0001.\r\n");
  EXPECT_EQ(RuntimeErrorText(101, FileRole::kQuote, FileOp::kWrite), "Runtime error 101 at 0005:0004.\r\n");
}

TEST(ErrorsDeathTest, RuntimeErrorEndsWithItsNumber) {
  // The call ends the process, so EXPECT_EXIT runs it in a child; ENOENT maps to 2.
  EXPECT_EXIT(EndOnFileError(ENOENT, FileRole::kRecord, FileOp::kCreate), testing::ExitedWithCode(2), "");
}

}  // namespace
