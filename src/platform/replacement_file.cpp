/*
 * Puts new content in place of a file by way of a temporary name in the same folder.
 * CreateReplacement comes first and fills in the paths and the descriptor; the caller then writes
 * through file.writer, and CommitReplacement closes and renames.
 */
#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/exit.h"
#include "platform/file_system.h"
#include "platform/signals.h"

namespace {

constexpr int kNameTries = 100;
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Six letters no one can count on in advance; O_EXCL makes a name that
// is taken harmless, so the clock and the process ID do without the
// kernel's random bytes.
std::string NameSuffix() {
  static unsigned counter = 0;
  unsigned char bytes[6];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // The counter sets apart two names made by one process within the same second.
    unsigned long mix = static_cast<unsigned long>(std::time(nullptr)) * 2654435761u ^
                        static_cast<unsigned long>(getpid()) << 16 ^ ++counter * 40503u;
    for (unsigned char& byte : bytes) {
      byte = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005u + 1442695040888963407u;
    }
  }
  std::string suffix = ".";
  // sizeof counts the closing NUL, so the divisor is 62: byte 61 gives '9', byte 62 gives 'A'
  // again.
  for (unsigned char byte : bytes) suffix += kNameLetters[byte % (sizeof kNameLetters - 1)];
  return suffix;
}

}  // namespace

int CreateReplacement(const std::string& path, FileRole role, ReplacementFile& file) {
  file = ReplacementFile{};
  file.path = path;
  file.writer.role = role;
  for (int i = 0; i < kNameTries; ++i) {
    file.temporaryPath = path + NameSuffix();
    int fd = Files().Open(file.temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file.writer.fd = fd;
      RemoveUnlessFinished(file.temporaryPath, fd);
      return 0;
    }
    int error = errno;
    if (error == EINTR) EndIfSignalled();
    // Only a taken name or an interrupted open is worth another try, and both use up one of the
    // kNameTries.
    if (error != EEXIST && error != EINTR) return error;
  }
  return EEXIST;
}

int CommitReplacement(ReplacementFile& file) {
  // Closed before the rename, so that a failed close leaves the old file in place.
  CloseByteFile(file.writer);
  if (Files().Rename(file.temporaryPath.c_str(), file.path.c_str()) != 0) return errno;
  return 0;
}
