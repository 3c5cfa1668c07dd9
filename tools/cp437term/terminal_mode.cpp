// Raw mode for cp437term's own terminal.
#include "terminal_mode.h"

#include <unistd.h>
#include <cerrno>

#include "report.h"

// All three functions work on one TerminalMode: saving fills isTerminal and saved, raw mode edits
// a copy of saved, and restoring writes saved back. Saving must come first, because until then
// isTerminal is false and entering raw mode does nothing.
int SaveTerminalMode(TerminalMode& mode) {
  mode.isTerminal = isatty(STDIN_FILENO) == 1;
  if (!mode.isTerminal) return 0;
  if (tcgetattr(STDIN_FILENO, &mode.saved) != 0) return errno;
  return 0;
}

int EnterRawMode(TerminalMode& mode) {
  if (!mode.isTerminal) return 0;
  termios raw = mode.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read waits for one byte and then returns without a timer.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return errno;
  mode.isRaw = true;
  return 0;
}

void RestoreTerminalMode(TerminalMode& mode) {
  if (!mode.isRaw) return;
  // Cleared before the attempt, so a failed restore is not repeated.
  mode.isRaw = false;
  // TCSADRAIN: the child's last screen is shown under the mode it was
  // written for.
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &mode.saved) != 0) {
    ReportSystemError("cannot restore the terminal mode", errno);
  }
}
