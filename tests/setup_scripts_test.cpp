// The README's set-up scripts (scripts/common.sh): what they leave behind
// when the person who ran them stops them.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"

namespace {

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// A build stopped by Ctrl-C, a hang-up or a kill leaves no log folder in
// the temporary folder.
TEST(SetupScripts, AStoppedBuildLeavesNoTemporaryFolder) {
  const std::string common = TestDataPath("../../scripts/common.sh");
  for (int signal : {SIGINT, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir temporary;
    pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);  // its own group, as a terminal's foreground job
      setenv("TMPDIR", temporary.path.c_str(), 1);
      execl("/bin/bash", "bash", "-c", ". \"$0\"; run_quietly Building sleep 10 >/dev/null", common.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    setpgid(pid, pid);
    for (int i = 0; i < 200 && NamesIn(temporary.path).empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(NamesIn(temporary.path).empty()) << "the build never started";
    // Once the build is under way, as a caller's Ctrl-C comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(-pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(NamesIn(temporary.path).empty()) << NamesIn(temporary.path).front();
  }
}

}  // namespace
