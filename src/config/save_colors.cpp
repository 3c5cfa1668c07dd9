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

// The file a link at path names, followed once: a shared configuration
// is reached through one link, and the new file must go beside it.
std::string LinkTarget(const std::string& path) {
  std::string target;
  if (!ReadLinkTarget(path, target)) EndOnFileError(errno, kRole, FileOp::kOpen);
  return target;
}

// What lstat says of path; false when there is nothing there.
bool LookAt(const std::string& path, struct stat& info) {
  if (Files().Lstat(path.c_str(), &info) == 0) return true;
  if (errno != ENOENT) EndOnFileError(errno, kRole, FileOp::kOpen);
  return false;
}

// Where the save goes: path itself or the file its link names. existing
// tells whether there is a file (info) whose rest is kept.
std::string SaveTarget(const std::string& path, bool& existing, struct stat& info) {
  existing = LookAt(path, info);
  if (!existing) return path;
  std::string target = path;
  if (S_ISLNK(info.st_mode)) {
    target = LinkTarget(path);
    if (!LookAt(target, info)) EndOnNotARegularFile();
  }
  if (!S_ISREG(info.st_mode)) EndOnNotARegularFile();
  return target;
}

// Opens the file to keep the rest of, making sure it is still the
// regular file looked at (nothing swapped in since).
int OpenKeptFile(const std::string& target, const struct stat& looked) {
  int fd = Files().Open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) EndOnFileError(errno, kRole, FileOp::kOpen);
  struct stat opened {};
  if (Files().Fstat(fd, &opened) != 0) EndOnFileError(errno, kRole, FileOp::kOpen);
  if (!S_ISREG(opened.st_mode) || !SameFile(opened, looked)) EndOnNotARegularFile();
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
  bool existing = false;
  struct stat kept {};
  std::string target = SaveTarget(path, existing, kept);
  int keptFd = existing ? OpenKeptFile(target, kept) : -1;
  ReplacementFile file;
  if (int err = CreateReplacement(target, kRole, file); err != 0) EndOnFileError(err, kRole, FileOp::kCreate);
  WriteBytes(file.writer, ColorRecord(colors));
  if (existing) {
    CopyRest(keptFd, file.writer);
    if (Files().Close(keptFd) != 0) EndOnFileError(errno, kRole, FileOp::kClose);
    KeepOwnerAndMode(file.writer.fd, kept);
  }
  if (int err = CommitReplacement(file); err != 0) EndOnFileError(err, kRole, FileOp::kCreate);
  NoteEnd(EndCause::kColorsSaved);
}
