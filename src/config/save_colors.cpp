// Setup mode's save: only the four color bytes at the start of
// CITEMAKR.CFG change, so the custom styles behind them survive.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "config/config.h"
#include "console/end_reason.h"
#include "console/exit.h"
#include "console/files.h"
#include "console/utilities.h"

namespace {

std::string ColorRecord() {
  return {colorSet.headerColor, colorSet.frameColor, colorSet.textColor, colorSet.tagColor};
}

void OverwriteColorRecord(const std::string& record) {
  int fd = ::open(kConfigFileName, O_RDWR | O_CLOEXEC);
  if (fd < 0) EndOnFileError(errno, FileRole::kConfiguration, FileOp::kOpen);
  int err = WriteAll(fd, record);
  if (err != 0) EndOnFileError(err, FileRole::kConfiguration, FileOp::kWrite);
  if (::close(fd) != 0) EndOnFileError(errno, FileRole::kConfiguration, FileOp::kClose);
}

void CreateColorFile(const std::string& record) {
  ByteWriter writer;
  int err = CreateByteFile(kConfigFileName, FileRole::kConfiguration, writer);
  if (err != 0) EndOnFileError(err, FileRole::kConfiguration, FileOp::kCreate);
  WriteBytes(writer, record);
  CloseByteFile(writer);
}

}  // namespace

void SaveColors() {
  std::string record = ColorRecord();
  if (FileExists(kConfigFileName)) {
    OverwriteColorRecord(record);
  } else {
    CreateColorFile(record);
  }
  NoteEnd(EndCause::kColorsSaved);
}
