/*
 * Answers with one Stat call, which follows links, after turning away names it could not ask
 * about.
 */
#include "platform/file_exists.h"

#include <sys/stat.h>

#include <string>

#include "platform/file_system.h"

bool FileExists(std::string_view name) {
  // As a C string the name would end at the NUL, and a shorter name would be tested.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  struct stat info {};
  return Files().Stat(std::string(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
