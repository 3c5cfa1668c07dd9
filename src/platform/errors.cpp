// The one table from system errors to the DOS error numbers that the
// run-time error message and the exit code carry.
#include "platform/errors.h"

#include <cerrno>
#include <cstdio>

int DosErrorNumber(int systemError, FileOp op) {
  switch (systemError) {
    case ENOENT: return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EEXIST: return 5;
    case EBADF: return op == FileOp::kRead ? 104 : op == FileOp::kWrite ? 105 : 103;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 101;
    default: break;
  }
  switch (op) {
    case FileOp::kRead:
    case FileOp::kSeek: return 100;
    case FileOp::kWrite:
    case FileOp::kClose: return 101;
    default: return 5;
  }
}

std::string RuntimeErrorText(int errorNumber, FileRole role, FileOp op) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.\r\n", errorNumber, static_cast<unsigned>(role),
                static_cast<unsigned>(op));
  return text;
}
