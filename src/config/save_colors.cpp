// Setup mode's save: only the four color bytes at the start of
// CITEMAKR.CFG change, so the custom styles behind them survive.
#include "config/save_colors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "config/config.h"
#include "platform/end_reason.h"
#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/file_exists.h"

namespace {

std::string ColorRecord() {
  return {colorSet.headerColor, colorSet.frameColor, colorSet.textColor, colorSet.tagColor};
}

void OverwriteColorRecord(const std::string& record) {
  int fd = Files().Open(ConfigurationPath().c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) EndOnFileError(errno, FileRole::kConfiguration, FileOp::kOpen);
  int err = WriteAll(fd, record);
  if (err != 0) EndOnFileError(err, FileRole::kConfiguration, FileOp::kWrite);
  if (Files().Close(fd) != 0) EndOnFileError(errno, FileRole::kConfiguration, FileOp::kClose);
}

void CreateColorFile(const std::string& record) {
  ByteWriter writer;
  int err = CreateByteFile(ConfigurationPath(), FileRole::kConfiguration, writer);
  if (err != 0) EndOnFileError(err, FileRole::kConfiguration, FileOp::kCreate);
  WriteBytes(writer, record);
  CloseByteFile(writer);
}

}  // namespace

void SaveColors() {
  std::string record = ColorRecord();
  if (FileExists(ConfigurationPath())) {
    OverwriteColorRecord(record);
  } else {
    CreateColorFile(record);
  }
  NoteEnd(EndCause::kColorsSaved);
}
