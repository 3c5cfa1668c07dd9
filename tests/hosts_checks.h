// What the host tests share: the caller's typing around the wrapper, and
// what a host looks at in the reply file it gets back.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "support/host_session.h"
#include "support/run_program.h"

namespace hosts {

constexpr char kQuestion[] = "Do you want to quote the message?";
constexpr char kMenu[] = "Please choose a quoting style:";
constexpr char kEditorReady[] = "EDITOR READY";

// PATH as an installed system has it: citemakr and citemakr-reply on it,
// and logger in syslog's place (it keeps the notes in ./syslog).
inline std::string InstalledPath() {
  std::string script = CiteMakerReplyScript();
  return "PATH=" + TestDataPath("hosts/bin") + ":" + CiteMakerBinaryDir() + ":" + script.substr(0, script.rfind('/')) +
         ":/usr/bin:/bin";
}

// citemakr-reply as the install leaves it in root/bin, naming its
// configuration folder root/etc/citemakr, which holds config as
// CITEMAKR.CFG (none when config is empty). Returns the wrapper's path.
inline std::string InstallWrapper(const TempDir& root, const std::string& config) {
  std::string script = ReadFileBytes(CiteMakerReplyScript());
  const std::string line = "\nconfigFolder=/etc/citemakr\n";
  std::size_t at = script.find(line);
  if (at == std::string::npos) return "";
  script.replace(at, line.size(), "\nconfigFolder='" + root.At("etc/citemakr") + "'\n");
  for (const char* folder : {"bin", "etc", "etc/citemakr"}) mkdir(root.At(folder).c_str(), 0755);
  WriteFileBytes(root.At("bin/citemakr-reply"), script);
  chmod(root.At("bin/citemakr-reply").c_str(), 0755);
  if (!config.empty()) WriteFileBytes(root.At("etc/citemakr/CITEMAKR.CFG"), config);
  return root.At("bin/citemakr-reply");
}

inline std::string StandInEditor() { return TestDataPath("hosts/stand-in-editor"); }

// The wrapper run with words in dir, on an installed system's PATH.
inline HostSession WrapperSession(const TempDir& dir, const std::vector<std::string>& words,
                                  std::vector<CallerStep> steps = {}) {
  HostSession session;
  session.argv = {CiteMakerReplyScript()};
  session.argv.insert(session.argv.end(), words.begin(), words.end());
  session.workDir = dir.path;
  session.env = {InstalledPath()};
  session.steps = std::move(steps);
  return session;
}

inline HostSessionResult RunWrapper(const TempDir& dir, const std::vector<std::string>& words,
                                    std::vector<CallerStep> steps = {}) {
  return RunHostSession(WrapperSession(dir, words, std::move(steps)));
}

// The same with temporary as its temporary folder (TMPDIR), where its work
// folder goes.
inline HostSessionResult RunWrapperWithTemporaryFolder(const TempDir& dir, const std::string& temporary,
                                                       const std::vector<std::string>& words,
                                                       std::vector<CallerStep> steps = {}) {
  HostSession session = WrapperSession(dir, words, std::move(steps));
  session.env.push_back("TMPDIR=" + temporary);
  return RunHostSession(session);
}

// The caller's part of a reply. Enter is CR, as a telnet caller sends it.
enum class Caller {
  kQuotesAndWrites,    // Y, style 1, writes a line in the editor
  kQuotesAndLeaves,    // Y, style 1, leaves the editor without a change
  kAnswersN,           // N, writes a line in the editor
  kEscapes,            // Y, ESC in the menu, writes a line
  kAnswersNAndLeaves,  // N, leaves the editor without a change
  kHangsUpAtMenu,      // Y, then the line drops
  kHangsUpInEditor,    // Y, style 1, the line drops in the editor
  kJustWrites,         // no quote question (citemakr did not ask): writes a line
};

inline constexpr char kTypedLine[] = "Thanks, it works again.";

inline std::vector<CallerStep> StepsOf(Caller caller) {
  const std::string line = std::string(kTypedLine) + "\r";
  switch (caller) {
    case Caller::kQuotesAndWrites: return {{kQuestion, "y"}, {kMenu, "1"}, {kEditorReady, line}};
    case Caller::kQuotesAndLeaves: return {{kQuestion, "y"}, {kMenu, "1"}, {kEditorReady, "\r"}};
    case Caller::kAnswersN: return {{kQuestion, "n"}, {kEditorReady, line}};
    case Caller::kEscapes: return {{kQuestion, "y"}, {kMenu, "\x1b"}, {kEditorReady, line}};
    case Caller::kAnswersNAndLeaves: return {{kQuestion, "n"}, {kEditorReady, "\r"}};
    case Caller::kHangsUpAtMenu: return {{kQuestion, "y"}, {kMenu, "", true}};
    case Caller::kHangsUpInEditor: return {{kQuestion, "y"}, {kMenu, "1"}, {kEditorReady, "", true}};
    case Caller::kJustWrites: return {{kEditorReady, line}};
  }
  return {};
}

// Every line ends with CR LF, and there is no lone CR or LF.
inline bool AllLinesEndCrLf(const std::string& text) {
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
  }
  return true;
}

// Byte 3 and a digit: the heart codes.
inline bool HasHeartCodes(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\x03' && text[i + 1] >= '0' && text[i + 1] <= '9') return true;
  return false;
}

// Byte 1 and an attribute letter or a background digit: Ctrl-A codes.
inline bool HasCtrlACodes(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\x01' && std::string("KRGYBMCWHIN01234567").find(text[i + 1]) != std::string::npos) return true;
  return false;
}

inline bool HasByte(const std::string& text, unsigned char byte) {
  return text.find(static_cast<char>(byte)) != std::string::npos;
}

// Strictly valid UTF-8: no overlong forms, surrogates or cut sequences.
inline bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    unsigned long code = n == 1 ? c : c & (0x7f >> n);
    for (std::size_t k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d >> 6) != 2) return false;
      code = (code << 6) | (d & 0x3f);
    }
    static constexpr unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[n] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += n;
  }
  return true;
}

// Names in dir that the wrapper would have left behind.
inline std::vector<std::string> LeftoverWorkDirs(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      if (name.rfind("citemakr-reply.", 0) == 0) names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

}  // namespace hosts
