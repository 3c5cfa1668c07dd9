/*
 * Runs a program inside a private tmux server and reads its screen back with tmux commands. The
 * constructor starts the server on a socket in dir, later methods send a short-lived client to
 * that socket through Tmux and RunTmux, and the destructor kills the server. A client reports only
 * the screen of that moment, so a caller should wait with Settle, WaitFor or WaitForEnd before
 * reading rows.
 */
#include "support/tmux_pane.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/run_program.h"

namespace {

constexpr char kSession[] = "walk";
int panesMade = 0;  // each pane has a server of its own

// Runs tmux with args in the UTF-8 locale, outside any tmux the tests may
// run in; its standard output.
std::string RunTmux(const std::vector<std::string>& args, int* status = nullptr) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    dup2(out[1], 1);
    close(out[1]);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("TMUX");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("tmux"));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp("tmux", argv.data());
    // Reached only when exec fails. _exit keeps the forked copy from running the test's exit
    // handlers, and the nonzero status makes TmuxAvailable say false.
    _exit(127);
  }
  // While the parent held this end open, the read below would never see the end of the output.
  close(out[1]);
  std::string text;
  // Reads to the end before waitpid: a child with more output than the pipe holds would otherwise
  // block, and both would wait forever.
  while (Drain(out[0], text)) {
  }
  close(out[0]);
  int waited = 0;
  waitpid(pid, &waited, 0);
  if (status != nullptr) *status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
  return text;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

bool TmuxAvailable() {
  int status = -1;
  RunTmux({"-V"}, &status);
  return status == 0;
}

TmuxPane::TmuxPane(const std::string& dir, const std::vector<std::string>& argv, int rows, int columns)
    : socket_(dir + "/tmux-" + std::to_string(++panesMade) + ".sock"), rows_(rows) {
  // The pane stays when the program ends, so its last screen can be read.
  std::vector<std::string> args = {"-S", socket_, "-f", "/dev/null", "start-server", ";", "set-option", "-g",
                                   "remain-on-exit", "on", ";", "set-option", "-g", "status", "off", ";", "new-session",
                                   "-d", "-s", kSession, "-x", std::to_string(columns), "-y", std::to_string(rows),
                                   "-c", dir, "-e", "LC_ALL=C.UTF-8", "-e", "LANG=C.UTF-8", "--",
                                   // The program starts once the pane has its size, or its first
                                   // rows would be pushed up when the pane grows to it.
                                   "/bin/sh", "-c", "sleep 0.3; exec \"$@\"", "sh"};
  // The "sh" just before these fills $0, so argv becomes "$@" whole, and exec puts the program in
  // the shell's place.
  args.insert(args.end(), argv.begin(), argv.end());
  int status = -1;
  RunTmux(args, &status);
  // Says that tmux made the session; the program itself starts later, after the sleep, and may
  // still fail.
  started_ = status == 0;
}

TmuxPane::~TmuxPane() { RunTmux({"-S", socket_, "kill-server"}); }

std::string TmuxPane::Tmux(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-S", socket_};
  all.insert(all.end(), args.begin(), args.end());
  return RunTmux(all);
}

// With -l, tmux does not look up key names: "Enter" is typed as five letters.
void TmuxPane::Type(const std::string& keys) { Tmux({"send-keys", "-t", kSession, "-l", keys}); }

bool TmuxPane::Settle(int timeoutMs) {
  // Unchanged over two looks in a row.
  Pause(100);
  // Captured with -e, so a change of color alone also counts as a change.
  std::string last = Tmux({"capture-pane", "-p", "-e", "-t", kSession});
  int same = 0;
  for (int waited = 0; waited < timeoutMs; waited += 80) {
    Pause(80);
    std::string now = Tmux({"capture-pane", "-p", "-e", "-t", kSession});
    same = now == last ? same + 1 : 0;
    if (same == 2) return true;
    last = now;
  }
  return false;
}

bool TmuxPane::WaitFor(const std::string& text, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    if (Tmux({"capture-pane", "-p", "-t", kSession}).find(text) != std::string::npos) return true;
    Pause(50);
  }
  return false;
}

bool TmuxPane::WaitForEnd(int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    // The pane can still be asked because remain-on-exit keeps it. Settle then has its own time
    // limit on top of timeoutMs, and its false is passed on.
    if (Tmux({"display-message", "-p", "-t", kSession, "#{pane_dead}"}) == "1\n") return Settle();
    Pause(50);
  }
  return false;
}

std::vector<std::string> TmuxPane::Rows() {
  std::vector<std::string> rows = SplitLines(Tmux({"capture-pane", "-p", "-t", kSession}));
  // Gives exactly rows_ entries, padding with empty ones, so callers can index any row of the
  // pane.
  rows.resize(static_cast<std::size_t>(rows_));
  return rows;
}

std::vector<int> TmuxPane::RowEnds() {
  // One tmux call does the whole walk: copy mode from the top line, then for each row a jump to
  // its end and a printed cursor position. A line "4 17" sets ends[4] to 17; a row without a line
  // stays -1.
  std::vector<std::string> args = {"copy-mode", "-t", kSession, ";", "send-keys", "-t", kSession, "-X", "top-line"};
  for (int row = 0; row < rows_; ++row) {
    if (row > 0) args.insert(args.end(), {";", "send-keys", "-t", kSession, "-X", "cursor-down"});
    args.insert(args.end(), {";", "send-keys", "-t", kSession, "-X", "end-of-line", ";", "display-message", "-p", "-t",
                             kSession, "#{copy_cursor_y} #{copy_cursor_x}"});
  }
  // Leaves copy mode, or keys typed later would go to it and not to the program.
  args.insert(args.end(), {";", "send-keys", "-t", kSession, "-X", "cancel"});
  std::vector<int> ends(static_cast<std::size_t>(rows_), -1);
  for (const std::string& line : SplitLines(Tmux(args))) {
    std::istringstream in(line);
    int y = -1, x = -1;
    if (in >> y >> x && y >= 0 && y < rows_) ends[static_cast<std::size_t>(y)] = x;
  }
  return ends;
}

int TmuxPane::WrappedRows() {
  // With -J tmux joins wrapped rows: 100 characters in 80 columns are two rows but one joined
  // line, which counts as 1.
  std::size_t joined = SplitLines(Tmux({"capture-pane", "-p", "-J", "-t", kSession})).size();
  std::size_t rows = SplitLines(Tmux({"capture-pane", "-p", "-t", kSession})).size();
  return static_cast<int>(rows - joined);
}
