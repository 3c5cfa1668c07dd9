#include "platform/trusted_links.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system.h"
#include "platform/paths.h"

namespace {

#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;  // needs no read permission
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A name that is no file of a folder but the folder itself or its parent
// (a path ending in '/', ".", "..").
bool NamesAFolder(const std::string& name) { return name.empty() || name == "." || name == ".."; }

// The link called name in folderFd's folder may be followed: it is the
// running user's or the folder owner's.
int CheckLinkOwner(int folderFd, const struct stat& link) {
  if (link.st_uid == geteuid()) return 0;
  struct stat folder {};
  if (Files().Fstat(folderFd, &folder) != 0) return errno;
  return link.st_uid == folder.st_uid ? 0 : EACCES;
}

}  // namespace

int OpenFolder(int at, const std::string& folder) { return Files().Openat(at, folder.c_str(), kFolderFlags, 0); }

int FollowTrustedLinks(const std::string& path, int maxLinks, PathEnd& end) {
  end = PathEnd{};
  int folderFd = OpenFolder(AT_FDCWD, FolderOf(path));
  if (folderFd < 0) return errno;
  std::string name = NameOf(path);
  const bool asRoot = geteuid() == 0;
  bool followed = false;
  uid_t linkOwner = 0;  // of the link last followed
  for (;;) {
    if (NamesAFolder(name)) {
      Files().Close(folderFd);
      return EISDIR;
    }
    struct stat info {};
    if (Files().Fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      int error = errno;
      if (error != ENOENT) {
        Files().Close(folderFd);
        return error;
      }
      end.folderFd = folderFd;  // nothing there: a new file would be made here
      end.name = name;
      return 0;
    }
    // Run as root, a link leads only to root's or its own owner's.
    if (followed && asRoot && info.st_uid != 0 && info.st_uid != linkOwner) {
      Files().Close(folderFd);
      return EACCES;
    }
    if (!S_ISLNK(info.st_mode) || end.linksFollowed == maxLinks) {
      end.folderFd = folderFd;
      end.name = name;
      end.exists = true;
      end.info = info;
      return 0;
    }
    std::string target;
    int error = CheckLinkOwner(folderFd, info);
    if (error == 0) error = ReadLinkIn(folderFd, name, target);
    int next = -1;
    if (error == 0) {
      next = OpenFolder(target.front() == '/' ? AT_FDCWD : folderFd, FolderOf(target));
      if (next < 0) error = errno;
    }
    Files().Close(folderFd);
    ++end.linksFollowed;
    if (error == ENOENT || error == ENOTDIR) return 0;  // leads into no folder: to nothing
    if (error != 0) return error;
    folderFd = next;
    name = NameOf(target);
    followed = true;
    linkOwner = info.st_uid;
  }
}
