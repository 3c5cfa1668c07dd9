#include "quote/output/quote_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include "fingerprint/fingerprint.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace {

bool IsFileAt(const char* path, const struct stat& file) {
  struct stat other {};
  return Files().Stat(path, &other) == 0 && SameFile(file, other);
}

// Screens written into the quote, or keys read from it, would mix with
// it; a terminal, pipe or device is no such file.
bool IsRegularFileOn(int fd, const struct stat& file) {
  struct stat other {};
  return Files().Fstat(fd, &other) == 0 && S_ISREG(other.st_mode) && SameFile(file, other);
}

bool IsKeptExistingFile(const struct stat& file, const TextReader& message, const std::string& configPath) {
  struct stat source {};
  if (message.fd >= 0 && Files().Fstat(message.fd, &source) == 0 && SameFile(file, source)) return true;
  if (IsFileAt(configPath.c_str(), file) || IsFileAt(kRecordFileName, file)) return true;
  return IsRegularFileOn(STDOUT_FILENO, file) || IsRegularFileOn(STDIN_FILENO, file);
}

// A file still to be created counts by its name and the folder it would
// be made in.
bool WouldBeCreatedAsKeptFile(const std::string& target, const std::string& configPath) {
  return SameNameInSameFolder(target, configPath) || SameNameInSameFolder(target, kRecordFileName);
}

}  // namespace

std::string QuoteTarget(const std::string& quotePath) { return FollowLinks(quotePath); }

bool IsKeptFile(const std::string& target, const TextReader& message, const std::string& configPath) {
  // Still a link: it could not be read, or links without end. Where it
  // leads is unknown, so it may lead to a kept file.
  struct stat link {};
  if (Files().Lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return true;
  struct stat file {};
  if (Files().Stat(target.c_str(), &file) == 0) return IsKeptExistingFile(file, message, configPath);
  return WouldBeCreatedAsKeptFile(target, configPath);
}

bool IsKeptFileOn(int fd, const TextReader& message, const std::string& configPath) {
  struct stat file {};
  return Files().Fstat(fd, &file) == 0 && IsKeptExistingFile(file, message, configPath);
}
