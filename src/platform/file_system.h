// The one seam every file operation of the program goes through: the real
// system calls by default, a stand-in in tests (one that fails a chosen
// call with a chosen errno reaches every run-time error path).
//
// Each operation keeps the system call's own contract: -1 (or a negative
// count) with errno set on failure. One indirect call per system call;
// nothing here is per byte.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstddef>

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
  // A read at offset that leaves the file's position alone: the one call a
  // worker thread may make, each on its own part of a file.
  virtual ssize_t Pread(int fd, void* buffer, std::size_t size, off_t offset) = 0;
  virtual ssize_t Write(int fd, const void* bytes, std::size_t size) = 0;
  virtual int Close(int fd) = 0;
  virtual int Unlink(const char* path) = 0;
  virtual int Stat(const char* path, struct stat* info) = 0;
  virtual int Lstat(const char* path, struct stat* info) = 0;
  virtual int Fstat(int fd, struct stat* info) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual ssize_t Readlink(const char* path, char* buffer, std::size_t size) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual off_t Lseek(int fd, off_t offset, int whence) = 0;
  virtual int Ftruncate(int fd, off_t length) = 0;
  // Blocks kept for a file ahead of its writes (mode FALLOC_FL_KEEP_SIZE
  // leaves its size alone), and what file system it is on.
  virtual int Fallocate(int fd, int mode, off_t offset, off_t length) = 0;
  virtual int Fstatfs(int fd, struct statfs* info) = 0;
  // The calls on a name in the folder a descriptor is open on (AT_FDCWD:
  // the current one): the folder cannot be swapped between them.
  virtual int Openat(int folder, const char* path, int flags, mode_t mode) = 0;
  virtual int Fstatat(int folder, const char* path, struct stat* info, int flags) = 0;
  virtual int Renameat(int fromFolder, const char* from, int toFolder, const char* to) = 0;
  virtual int Unlinkat(int folder, const char* path, int flags) = 0;
  virtual ssize_t Readlinkat(int folder, const char* path, char* buffer, std::size_t size) = 0;
  // A folder's names: fdopendir takes the descriptor over, closedir closes
  // it; readdir's nullptr is the end (or a failure, errno then set).
  virtual DIR* Fdopendir(int fd) = 0;
  virtual struct dirent* Readdir(DIR* folder) = 0;
  virtual int Closedir(DIR* folder) = 0;
};

// The file system in use.
FileSystem& Files();
// Puts fileSystem in use (nullptr: the real one again). For tests.
void UseFileSystem(FileSystem* fileSystem);
// The real system calls, for a stand-in to pass calls on to.
FileSystem& RealFileSystem();
