#include "platform/paths.h"

#include <climits>

#include "platform/file_system.h"

namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows

}  // namespace

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  char target[PATH_MAX];
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat info {};
    if (Files().Lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    ssize_t n = Files().Readlink(current.c_str(), target, sizeof target);
    if (n <= 0) return current;
    std::string next(target, static_cast<std::size_t>(n));
    current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
  }
  return current;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameNameInSameFolder(const std::string& a, const std::string& b) {
  if (NameOf(a) != NameOf(b)) return false;
  struct stat folderA {};
  struct stat folderB {};
  return Files().Stat(FolderOf(a).c_str(), &folderA) == 0 && Files().Stat(FolderOf(b).c_str(), &folderB) == 0 &&
         SameFile(folderA, folderB);
}

bool NamesSameFile(const std::string& a, const std::string& b) {
  std::string endA = FollowLinks(a);
  std::string endB = FollowLinks(b);
  struct stat fileA {};
  struct stat fileB {};
  bool existsA = Files().Stat(endA.c_str(), &fileA) == 0;
  bool existsB = Files().Stat(endB.c_str(), &fileB) == 0;
  if (existsA || existsB) return existsA && existsB && SameFile(fileA, fileB);
  return SameNameInSameFolder(endA, endB);
}
