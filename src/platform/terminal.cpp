#include "platform/terminal.h"

#include <termios.h>
#include <unistd.h>

#include "platform/exit.h"
#include "platform/signals.h"

namespace {

struct TerminalState {
  int fd = -1;
  termios saved{};
  bool remembered = false;
  bool raw = false;
};
TerminalState terminal;

}  // namespace

void RememberTerminalMode(int fd) {
  if (isatty(fd) && tcgetattr(fd, &terminal.saved) == 0) {
    terminal.fd = fd;
    terminal.remembered = true;
  }
}

void EnterRawMode(int fd) {
  if (!terminal.remembered || terminal.raw || fd != terminal.fd) return;
  termios raw = terminal.saved;
  raw.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF | PARMRK);
#ifdef IUCLC
  raw.c_iflag &= ~IUCLC;
#endif
  raw.c_oflag &= ~OPOST;
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW, not TCSAFLUSH: keys typed ahead must not be thrown away.
  if (tcsetattr(fd, TCSANOW, &raw) == 0) terminal.raw = true;
}

void RestoreTerminalMode() {
  // After a signal the caller is gone or the line is stalled: output the
  // terminal still holds is dropped, so that nothing waits for it to drain.
  if (SignalPending()) {
    if (isatty(STDOUT_FILENO)) tcflush(STDOUT_FILENO, TCOFLUSH);
    if (terminal.remembered) tcflush(terminal.fd, TCOFLUSH);
  }
  if (!terminal.raw) return;
  tcsetattr(terminal.fd, TCSANOW, &terminal.saved);
  terminal.raw = false;
}
