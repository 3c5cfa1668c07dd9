#include "platform/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/signals.h"
#include "platform/trusted_links.h"

namespace {

constexpr int kNameTries = 100;
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLetters = 6;
constexpr long kStaleSeconds = 60 * 60;

// Six letters no one can count on in advance; O_EXCL makes a name that
// is taken harmless, so the clock and the process ID do without the
// kernel's random bytes.
std::string NameSuffix() {
  static unsigned counter = 0;
  unsigned char bytes[kSuffixLetters];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    unsigned long mix = static_cast<unsigned long>(std::time(nullptr)) * 2654435761u ^
                        static_cast<unsigned long>(getpid()) << 16 ^ ++counter * 40503u;
    for (unsigned char& byte : bytes) {
      byte = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005u + 1442695040888963407u;
    }
  }
  std::string suffix = ".";
  for (unsigned char byte : bytes) suffix += kNameLetters[byte % (sizeof kNameLetters - 1)];
  return suffix;
}

bool IsNameLetter(char c) { return c != '\0' && std::strchr(kNameLetters, c) != nullptr; }

// entry is name, a dot and six of the letters above: as a new file beside
// name is called.
bool IsNewFileName(const char* entry, const std::string& name) {
  if (std::strlen(entry) != name.size() + 1 + kSuffixLetters || name.compare(0, name.size(), entry, name.size()) != 0 ||
      entry[name.size()] != '.') {
    return false;
  }
  for (const char* letter = entry + name.size() + 1; *letter != '\0'; ++letter) {
    if (!IsNameLetter(*letter)) return false;
  }
  return true;
}

// Removes the stale new files beside name in folderFd's folder before the
// run makes its own. Nothing here is an error: a folder that cannot be
// listed, a name that cannot be looked at or removed, is left.
void RemoveStaleNewFiles(int folderFd, const std::string& name) {
  int listFd = Files().Openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (listFd < 0) return;
  DIR* folder = Files().Fdopendir(listFd);
  if (folder == nullptr) {
    Files().Close(listFd);
    return;
  }
  const long now = static_cast<long>(std::time(nullptr));
  while (const struct dirent* entry = Files().Readdir(folder)) {
    if (!IsNewFileName(entry->d_name, name)) continue;  // most names, at no cost
    struct stat info {};
    if (Files().Fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (IsStaleNewFile(entry->d_name, name, info, now)) (void)Files().Unlinkat(folderFd, entry->d_name, 0);
  }
  (void)Files().Closedir(folder);
}

}  // namespace

bool IsStaleNewFile(const std::string& entry, const std::string& name, const struct stat& info, long now) {
  if (entry.find('\0') != std::string::npos || !IsNewFileName(entry.c_str(), name)) return false;
  return S_ISREG(info.st_mode) && info.st_uid == geteuid() && now - static_cast<long>(info.st_mtime) > kStaleSeconds;
}

int CreateReplacement(const std::string& path, FileRole role, ReplacementFile& file) {
  int folderFd = OpenFolder(AT_FDCWD, FolderOf(path));
  if (folderFd < 0) return errno;
  return CreateReplacementIn(folderFd, NameOf(path), role, file);
}

int CreateReplacementIn(int folderFd, const std::string& name, FileRole role, ReplacementFile& file) {
  file = ReplacementFile{};
  file.folderFd = folderFd;
  file.name = name;
  file.writer.role = role;
  RemoveStaleNewFiles(folderFd, name);
  for (int i = 0; i < kNameTries; ++i) {
    file.temporaryName = name + NameSuffix();
    int fd = Files().Openat(folderFd, file.temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0666);
    if (fd >= 0) {
      file.writer.fd = fd;
      RemoveUnlessFinishedIn(folderFd, file.temporaryName, fd);
      return 0;
    }
    int error = errno;
    if (error == EINTR) EndIfSignalled();
    if (error != EEXIST && error != EINTR) return error;
  }
  return EEXIST;
}

int CommitReplacement(ReplacementFile& file) {
  CloseByteFile(file.writer);
  // The last look before the rename: a signal that came while the file
  // was written ends the run as a signal, the new file removed and the old
  // one as it was. After the rename the run's work is done.
  EndIfSignalled();
  if (Files().Renameat(file.folderFd, file.temporaryName.c_str(), file.folderFd, file.name.c_str()) != 0) {
    return errno;
  }
  KeepUnfinishedFile(file.folderFd, file.temporaryName);
  (void)Files().Close(file.folderFd);
  file.folderFd = -1;
  return 0;
}
