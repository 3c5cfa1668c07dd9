/*
 * Two independent helpers: a file check and ASCII upper-casing.
 */
#include "platform/utilities.h"

#include <sys/stat.h>

#include "platform/file_system.h"

bool FileExists(std::string_view name) {
  // c_str() would be read only up to an embedded NUL, naming a different file.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  struct stat info {};
  return Files().Stat(std::string(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string UpperCase(std::string_view text) {
  std::string copy(text);
  for (char& c : copy) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return copy;
}
