// A real terminal for end-to-end tests: a command in a detached tmux
// session of its own (a private server, no configuration), 80 columns by
// 25 rows or more, in a UTF-8 locale. What the terminal shows is read back
// from tmux itself: the rows as text, and where each row ends as copy
// mode's cursor finds it, so widths are tmux's own, never the program's.
#pragma once

#include <string>
#include <vector>

// True when tmux can be run here (the tests that need it skip without).
bool TmuxAvailable();

class TmuxPane {
 public:
  // Runs argv (the program and its arguments) in dir; rows tall.
  TmuxPane(const std::string& dir, const std::vector<std::string>& argv, int rows = 25, int columns = 80);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool started() const { return started_; }
  // Types keys (taken literally, ESC included).
  void Type(const std::string& keys);
  // Waits until the screen has stopped changing (at most timeoutMs, long
  // enough for a busy machine); false when it never did.
  bool Settle(int timeoutMs = 15000);
  // Waits until some row holds text; false after timeoutMs.
  bool WaitFor(const std::string& text, int timeoutMs = 30000);
  // Waits until the program has ended and tmux has drawn all it wrote
  // (tmux's own word for the pane, not a message on the screen, which a
  // busy machine may draw late); false after timeoutMs.
  bool WaitForEnd(int timeoutMs = 60000);
  // The rows as tmux shows them, trailing blanks removed.
  std::vector<std::string> Rows();
  // The column after the last character of each row (0 for a blank row),
  // by copy mode's end-of-line.
  std::vector<int> RowEnds();
  // How many rows the terminal wrapped into the next.
  int WrappedRows();

 private:
  std::string Tmux(const std::vector<std::string>& args);
  std::string socket_;
  int rows_;
  bool started_ = false;
};
