// Runs a command the way a BBS host runs its external editor: on a
// pseudo-terminal of a set size left in cooked mode, in the node's
// directory, with the host's environment. The test types like a caller,
// waiting each time for a piece of the screen to appear.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

struct CallerStep {
  std::string waitFor;  // type only once the output (since the last step) shows this
  std::string keys;     // then type these bytes
  bool hangUp = false;  // or close the terminal: the caller hangs up
  int signal = 0;       // or send this signal to the program alone, as a host does
  int pauseMs = 0;      // once waitFor is seen, wait this long before the rest
};

struct HostSession {
  std::vector<std::string> argv;  // argv[0] is the program's path
  std::string workDir;
  std::vector<std::string> env;  // NAME=value entries added to the environment
  unsigned short rows = 25;
  unsigned short cols = 80;
  char interruptKey = 3;  // the terminal's intr character (WWIV 5 sets ^D)
  std::vector<CallerStep> steps;
  int timeoutMs = 15000;
  bool unprivileged = false;  // run as nobody when the tests run as root
};

struct HostSessionResult {
  int exitCode = -1;  // 128 + signal when killed by one
  bool timedOut = false;
  std::string output;       // everything the caller's terminal received
  std::string stuckAt;      // the waitFor text that never appeared, if any
  long signalToEndMs = -1;  // from the last signal step to the program's end
  // something of its session (its process group, or a group of its own
  // such as the editor's) ran on after it
  bool groupOutlived = false;
  bool modesKnown = false;  // the terminal's modes when the program ended:
  termios modesAfter{};     // read through the pty's master side
};

HostSessionResult RunHostSession(const HostSession& session);

// Why a session with unprivileged set cannot run as the other user here:
// "" when it can (or when the tests do not run as root, so that no user
// changes). Each command is run as that user in workDir, as the session
// would be; any exit status but 0 gives the reason, with the command.
std::string CannotRunAsAnotherUser(const std::string& workDir, const std::vector<std::vector<std::string>>& commands);

// The wrapper script in the source tree, and the directory of the built
// citemakr (to put on PATH, as an installed one would be).
std::string CiteMakerReplyScript();
std::string CiteMakerBinaryDir();
