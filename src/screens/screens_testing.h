// Helpers for the screens' unit tests: captured output, keys on a pipe,
// golden files compared with readable failures.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "config/config.h"
#include "config/config_testing.h"
#include "options/program_options.h"
#include "platform/ansi.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/output.h"
#include "quote/output/test_run.h"
#include "screens/menu.h"
#include "support/run_program.h"
#include "support/terminal_model.h"

// Runs draw with the given keys waiting on a pipe and returns what it wrote.
// Starts from the console's start state, as a fresh run does, and with the
// sessions' context (TestRunNow) made from the test settings as they are.
inline std::string CaptureScreen(const std::function<void()>& draw, std::string_view keys = "") {
  TestRunNow();
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_EQ(write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  close(fds[1]);
  SetKeyInput(fds[0]);
  consoleColors = ConsoleColorState{};
  std::string output;
  ConsoleCaptureBegin(&output);
  draw();
  ConsoleCaptureEnd();
  SetKeyInput(STDIN_FILENO);
  close(fds[0]);
  return output;
}

inline std::string Readable(std::string_view bytes) { return cp437::ToUtf8(bytes); }

// Runs draw over keys and returns the key that a GetKey after it reads:
// tells whether a screen ate more (or fewer) keys than it should. keys
// must hold at least one key more than draw is meant to read.
inline unsigned char KeyAfter(const std::function<void()>& draw, std::string_view keys) {
  unsigned char next = 0;
  CaptureScreen(
      [&] {
        draw();
        next = GetKey();
      },
      keys);
  return next;
}

// Control bytes in output that are not part of the program's own cursor
// and color sequences (ESC [ digits and ";" then one of H J K m A B C D).
inline std::string ForeignControlBytes(std::string_view output) {
  std::string found;
  for (std::size_t i = 0; i < output.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(output[i]);
    if (byte == 27) {
      std::size_t k = i + 1;
      bool ok = k < output.size() && output[k] == '[';
      for (++k; ok && k < output.size() && ((output[k] >= '0' && output[k] <= '9') || output[k] == ';');) ++k;
      ok = ok && k < output.size() && std::string_view("HJKmABCD").find(output[k]) != std::string_view::npos;
      if (!ok) {
        found += "ESC at byte " + std::to_string(i) + ": " + Readable(output.substr(i, 12)) + "\n";
        continue;
      }
      i = k;
      continue;
    }
    if ((byte < 32 && byte != 13 && byte != 10) || byte == 127) {
      found += "byte " + std::to_string(byte) + " at " + std::to_string(i) + "\n";
    }
  }
  return found;
}

// Compares output with a golden file of code page 437 bytes; on a mismatch
// shows where they part and both screens as a terminal shows them.
// With CITEMAKR_REFRESH_GOLDEN set (scripts/refresh-golden.sh), the capture
// is written over its golden file instead of compared with it.
inline void ExpectGolden(const std::string& output, const std::string& goldenName) {
  if (std::getenv("CITEMAKR_REFRESH_GOLDEN") != nullptr) {
    WriteFileBytes(TestDataPath("screens/" + goldenName), output);
    return;
  }
  std::string golden = ReadFileBytes(TestDataPath("screens/" + goldenName));
  ASSERT_FALSE(golden.empty()) << "missing golden file " << goldenName;
  if (output == golden) return;
  std::size_t at = 0;
  while (at < output.size() && at < golden.size() && output[at] == golden[at]) ++at;
  std::size_t from = at < 40 ? 0 : at - 40;
  ADD_FAILURE() << goldenName << " differs at byte " << at << "\n  written: " << Readable(output.substr(from, 80))
                << "\n  golden:  " << Readable(golden.substr(from, 80)) << "\nwritten screen:\n"
                << ScreenText(RenderTerminal(output)) << "golden screen:\n"
                << ScreenText(RenderTerminal(golden));
}

// The screen the menu leaves, to compare every restore with.
inline TerminalModel MenuScreenOf(const QuoteSession& session) {
  return RenderTerminal(CaptureScreen([&] { DrawMenuScreen(session); }));
}

inline void ExpectSameScreen(const TerminalModel& actual, const TerminalModel& expected) {
  EXPECT_TRUE(SameCells(actual, expected)) << FirstDifference(actual, expected) << "\nactual:\n"
                                           << ScreenText(actual) << "expected:\n"
                                           << ScreenText(expected);
  EXPECT_EQ(actual.column, expected.column);
  EXPECT_EQ(actual.row, expected.row);
}

// UTF-8 text (--charset=utf-8) for each test; the options, the screen's
// charset and the configuration are put back after it.
class Utf8TextTest : public Utf8ConfigTest {
 protected:
  void TearDown() override {
    Utf8ConfigTest::TearDown();
    ConsoleUseUtf8(false);
  }
};
