// Setup mode's save: only the four color bytes at the start of the
// configuration change, so the custom styles behind them survive.
#include "config/save_colors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "config/config.h"
#include "platform/end_reason.h"
#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/replacement_file.h"
#include "platform/signals.h"
#include "platform/trusted_links.h"

namespace {

constexpr std::size_t kRecordBytes = 4;
constexpr FileRole kRole = FileRole::kConfiguration;

std::string ColorRecord(const ColorSet& colors) {
  return {colors.headerColor, colors.frameColor, colors.textColor, colors.tagColor};
}

// Setup writes only over a regular file: a directory, a device or a
// FIFO is no configuration to rewrite, and a dangling link or a link to a
// link is not the one link of a shared set-up.
[[noreturn]] void EndOnNotARegularFile() { EndOnFileError(EPERM, kRole, FileOp::kOpen); }

// Where the save goes: the file at path, or the one its link names,
// followed once and only across owners that may be trusted (another
// user's link planted in the node folder is refused with EACCES). The end
// holds its folder open, where everything else is done.
PathEnd SaveTarget(const std::string& path) {
  PathEnd end;
  if (int err = FollowTrustedLinks(path, 1, end); err != 0) EndOnFileError(err, kRole, FileOp::kOpen);
  if (!end.exists && end.linksFollowed > 0) EndOnNotARegularFile();  // a dangling link
  if (end.exists && !S_ISREG(end.info.st_mode)) EndOnNotARegularFile();
  return end;
}

// Opens the file to keep the rest of, making sure it is still the
// regular file looked at (nothing swapped in since).
int OpenKeptFile(const PathEnd& end) {
  int fd = Files().Openat(end.folderFd, end.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) EndOnFileError(errno, kRole, FileOp::kOpen);
  struct stat opened {};
  if (Files().Fstat(fd, &opened) != 0) EndOnFileError(errno, kRole, FileOp::kOpen);
  if (!S_ISREG(opened.st_mode) || !SameFile(opened, end.info)) EndOnNotARegularFile();
  return fd;
}

// Copies the kept file's bytes after the color record into writer.
void CopyRest(int fd, ByteWriter& writer) {
  char buffer[64 * 1024];
  std::size_t offset = 0;
  for (;;) {
    ssize_t n = Files().Read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) {
      EndIfSignalled();
      continue;
    }
    if (n < 0) EndOnFileError(errno, kRole, FileOp::kRead);
    if (n == 0) return;
    std::size_t size = static_cast<std::size_t>(n);
    std::size_t skip = offset < kRecordBytes ? std::min(size, kRecordBytes - offset) : 0;
    WriteBytes(writer, std::string_view(buffer + skip, size - skip));
    offset += size;
  }
}

// The new file takes the old one's mode, owner and group. Another user's
// file is given its group at least when the caller may; the mode always.
void KeepOwnerAndMode(int fd, const struct stat& kept) {
  if (Files().Fchown(fd, kept.st_uid, kept.st_gid) != 0) (void)Files().Fchown(fd, static_cast<uid_t>(-1), kept.st_gid);
  if (Files().Fchmod(fd, kept.st_mode & 07777) != 0 && errno != EPERM) EndOnFileError(errno, kRole, FileOp::kCreate);
}

}  // namespace

void SaveColors(const ColorSet& colors, const std::string& path) {
  PathEnd target = SaveTarget(path);
  const bool existing = target.exists;
  int keptFd = existing ? OpenKeptFile(target) : -1;
  ReplacementFile file;
  if (int err = CreateReplacementIn(target.folderFd, target.name, kRole, file); err != 0) {
    EndOnFileError(err, kRole, FileOp::kCreate);
  }
  WriteBytes(file.writer, ColorRecord(colors));
  if (existing) {
    CopyRest(keptFd, file.writer);
    if (Files().Close(keptFd) != 0) EndOnFileError(errno, kRole, FileOp::kClose);
    KeepOwnerAndMode(file.writer.fd, target.info);
  }
  if (int err = CommitReplacement(file); err != 0) EndOnFileError(err, kRole, FileOp::kCreate);
  NoteEnd(EndCause::kColorsSaved);
  NoteRunFinished(0);  // a signal from now on ends the run as the finished run it is
}
