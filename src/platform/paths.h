// Where a path really leads: symbolic links followed by hand, so that a
// link whose target does not exist yet still tells where a new file would
// be created.
#pragma once

#include <sys/stat.h>

#include <string>

// As many links as the kernel follows in one path.
inline constexpr int kKernelLinkLimit = 40;

// The path that path leads to once every symbolic link in its last part is
// followed (relative targets taken from the link's own folder), dangling
// links included. After too many links, the path reached so far.
std::string FollowLinks(const std::string& path);

// The path that the symbolic link at linkPath names, a relative target
// taken from the link's own folder; false (errno set) when it cannot be
// read whole.
bool ReadLinkTarget(const std::string& linkPath, std::string& target);
// What the link called name in the folder folderFd is open on (AT_FDCWD:
// the current one) holds, read whole and as it is. Returns 0 or the errno
// (ENAMETOOLONG for an empty one or one perhaps cut short).
int ReadLinkIn(int folderFd, const std::string& name, std::string& target);

// The folder part of path ("." when it has none) and the name after it.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// True when a and b are the same file (device and inode).
bool SameFile(const struct stat& a, const struct stat& b);

// True when paths a and b end in the same name in the same folder (by
// device and inode): where a file still to be created would be made.
bool SameNameInSameFolder(const std::string& a, const std::string& b);

// True when writing to path a would write to the file that path b names:
// the same existing file by device and inode (links followed), or, where
// neither exists yet, the same name in the same folder.
bool NamesSameFile(const std::string& a, const std::string& b);
