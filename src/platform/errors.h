// The run-time error's parts: where a file operation failed (the file's
// role and the operation) and the one table from system errors to DOS error
// numbers, with the message's text. Ending on an error is exit.h's.
#pragma once

#include <cstdint>
#include <string>

// Where a failed file operation happened, printed in the run-time error
// message as "RRRR:OOOO": the file's role, then the operation.
enum class FileRole : std::uint16_t {
  kConsole = 1,        // standard output
  kKeyInput = 2,       // standard input
  kConfiguration = 3,  // CITEMAKR.CFG
  kMessage = 4,        // the input message
  kQuote = 5,          // the quote file
  kRecord = 6,         // QUOTES.CRC
  kMemory = 7,         // not a file: the program ran out of memory
};
enum class FileOp : std::uint16_t {
  kOpen = 1,
  kCreate = 2,
  kRead = 3,
  kWrite = 4,
  kClose = 5,
  kDelete = 6,
  kSeek = 7,
  kAllocate = 8,
};

// The DOS error number for a failed system call (ENOENT 2, ENOTDIR 3, ...).
int DosErrorNumber(int systemError, FileOp op);

// The text of the run-time error message, CR LF included.
std::string RuntimeErrorText(int errorNumber, FileRole role, FileOp op);
