#include "platform/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Nothing is retried or completed here: a short count, or a call interrupted with EINTR, reaches
// the caller as it is.
class PosixFileSystem final : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t Read(int fd, void* buffer, std::size_t size) override { return ::read(fd, buffer, size); }
  ssize_t Pread(int fd, void* buffer, std::size_t size, off_t offset) override {
    return ::pread(fd, buffer, size, offset);
  }
  ssize_t Write(int fd, const void* bytes, std::size_t size) override { return ::write(fd, bytes, size); }
  int Close(int fd) override { return ::close(fd); }
  int Unlink(const char* path) override { return ::unlink(path); }
  int Stat(const char* path, struct stat* info) override { return ::stat(path, info); }
  int Lstat(const char* path, struct stat* info) override { return ::lstat(path, info); }
  int Fstat(int fd, struct stat* info) override { return ::fstat(fd, info); }
  int Rename(const char* from, const char* to) override { return ::rename(from, to); }
  ssize_t Readlink(const char* path, char* buffer, std::size_t size) override { return ::readlink(path, buffer, size); }
  int Fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  int Fchown(int fd, uid_t owner, gid_t group) override { return ::fchown(fd, owner, group); }
  off_t Lseek(int fd, off_t offset, int whence) override { return ::lseek(fd, offset, whence); }
  int Ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int Fallocate(int fd, int mode, off_t offset, off_t length) override { return ::fallocate(fd, mode, offset, length); }
  int Fstatfs(int fd, struct statfs* info) override { return ::fstatfs(fd, info); }
  int Openat(int folder, const char* path, int flags, mode_t mode) override {
    return ::openat(folder, path, flags, mode);
  }
  int Fstatat(int folder, const char* path, struct stat* info, int flags) override {
    return ::fstatat(folder, path, info, flags);
  }
  int Renameat(int fromFolder, const char* from, int toFolder, const char* to) override {
    return ::renameat(fromFolder, from, toFolder, to);
  }
  int Unlinkat(int folder, const char* path, int flags) override { return ::unlinkat(folder, path, flags); }
  ssize_t Readlinkat(int folder, const char* path, char* buffer, std::size_t size) override {
    return ::readlinkat(folder, path, buffer, size);
  }
  DIR* Fdopendir(int fd) override { return ::fdopendir(fd); }
  struct dirent* Readdir(DIR* folder) override {
    // The entry belongs to the folder stream and may be overwritten by the next read of it, so a
    // name needed longer must be copied.
    return ::readdir(folder);
  }
  int Closedir(DIR* folder) override { return ::closedir(folder); }
};

PosixFileSystem posixFileSystem;
// A plain pointer without a lock, so it must not be changed while another thread may be calling
// Files().
FileSystem* inUse = &posixFileSystem;

}  // namespace

FileSystem& Files() { return *inUse; }

// The object is not owned or deleted here: it must outlive its use, and nullptr should be passed
// before it is destroyed.
void UseFileSystem(FileSystem* fileSystem) { inUse = fileSystem != nullptr ? fileSystem : &posixFileSystem; }

FileSystem& RealFileSystem() { return posixFileSystem; }
