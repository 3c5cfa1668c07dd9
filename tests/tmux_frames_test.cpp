// Frames in a real terminal: citemakr runs in tmux (80x25, a UTF-8 locale)
// on a message of every kind of grapheme cluster, and every screen of the
// walk (the question, the menu, Information, Help, Select Lines, Preview
// of every style, the setup screen) and every quote file shown in the pane
// must have its frames' right edges in line, where tmux's own cursor finds
// them. The same walk with code page 437 screens through cp437term.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/tmux_pane.h"

namespace {

const std::string kEsc = "\x1b";

// A right edge: a frame's last character on its row, before any shadow.
const std::vector<std::string> kEdges = {"│", "║", "┐", "┘", "╕", "╛", "╗", "╝", "╖", "╜", "┤", "╡", "╢", "╣"};
const std::vector<std::string> kOpening = {"┐", "╕", "╗", "╖"};
const std::vector<std::string> kClosing = {"┘", "╛", "╝", "╜"};
const std::vector<std::string> kShadows = {"█", "▀", "▄", "▌", "▐", "░", "▒", "▓"};

// The quote's lines without their CR LF and trailing blanks, as a pane
// shows them.
std::vector<std::string> QuoteLines(const std::string& quote) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < quote.size();) {
    std::size_t end = quote.find("\r\n", at);
    if (end == std::string::npos) end = quote.size();
    std::string line = quote.substr(at, end - at);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

bool EndsWithOneOf(const std::string& text, const std::vector<std::string>& pieces, std::string* which = nullptr) {
  for (const std::string& piece : pieces) {
    if (text.size() >= piece.size() && text.compare(text.size() - piece.size(), piece.size(), piece) == 0) {
      if (which != nullptr) *which = piece;
      return true;
    }
  }
  return false;
}

// The row's frame edge: its end less the shadow after it (one column a
// character), or -1 when the row ends in no frame.
int EdgeOf(std::string row, int end, std::string& last) {
  std::string shadow;
  while (EndsWithOneOf(row, kShadows, &shadow)) {
    row.resize(row.size() - shadow.size());
    --end;
  }
  while (!row.empty() && row.back() == ' ') {
    row.pop_back();
    --end;
  }
  if (!EndsWithOneOf(row, kEdges, &last)) return -1;
  return end;
}

std::string ScreenDump(const std::vector<std::string>& rows, const std::vector<int>& ends) {
  std::string dump;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    dump += std::to_string(r + 1) + " [" + std::to_string(ends[r]) + "] " + rows[r] + "\n";
  }
  return dump;
}

// Every run of frame rows, from a row that opens a frame (or any frame row)
// to one that closes it, ends at one column; no row of a screen wraps (a
// file's row that wrapped would put its edge on the next row, out of line).
// What is out of line ("" when nothing), and the frame rows checked.
std::string FramesOutOfLine(TmuxPane& pane, bool screen, int& checked) {
  std::vector<std::string> rows = pane.Rows();
  std::vector<int> ends = pane.RowEnds();
  std::string faults;
  if (screen && pane.WrappedRows() != 0) faults += "a row wrapped\n";
  checked = 0;
  int edge = -1;
  int edgeRow = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string last;
    int at = EdgeOf(rows[r], ends[r], last);
    if (at < 0) {
      edge = -1;
      continue;
    }
    ++checked;
    if (edge < 0 || EndsWithOneOf(last, kOpening)) {
      edge = at;
      edgeRow = static_cast<int>(r) + 1;
    } else if (at != edge) {
      faults += "row " + std::to_string(r + 1) + " ends its frame at column " + std::to_string(at) + ", row " +
                std::to_string(edgeRow) + " at " + std::to_string(edge) + "\n";
    }
    if (EndsWithOneOf(last, kClosing)) edge = -1;
  }
  return faults.empty() ? faults : faults + ScreenDump(rows, ends);
}

// FramesOutOfLine as a test expectation; a screen still being drawn on a
// busy machine is looked at again once it has settled.
int ExpectFramesInLine(TmuxPane& pane, const std::string& what, bool screen = true) {
  int checked = 0;
  std::string faults = FramesOutOfLine(pane, screen, checked);
  if (!faults.empty() && pane.Settle()) faults = FramesOutOfLine(pane, screen, checked);
  EXPECT_EQ(faults, "") << what;
  return checked;
}

class TmuxFrames : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    WriteFileBytes(dir.At("MSG"), ReadFileBytes(TestDataPath("screens/clusters.msg")));
    WriteFileBytes(dir.At("CITEMAKR.CFG"), ReadFileBytes(TestDataPath("screens/clusters.cfg")));
  }

  // Types keys, waits for the screen to settle and checks its frames.
  int Step(TmuxPane& pane, const std::string& keys, const std::string& what) {
    if (!keys.empty()) pane.Type(keys);
    EXPECT_TRUE(pane.Settle()) << what;
    return ExpectFramesInLine(pane, what);
  }

  // The question, the menu, Information, Help, Select Lines, then Preview
  // of every style page by page; the number of frame rows checked.
  int WalkQuoteScreens(TmuxPane& pane) {
    EXPECT_TRUE(pane.WaitFor("[Y/n]")) << ScreenDump(pane.Rows(), pane.RowEnds());
    int checked = Step(pane, "", "the question");
    checked += Step(pane, "y", "the menu");
    checked += Step(pane, "I", "Information");
    checked += Step(pane, " ", "the menu after Information");
    checked += Step(pane, "H", "Help");
    checked += Step(pane, " ", "the menu after Help");
    checked += Step(pane, "S", "Select Lines");
    checked += Step(pane, kEsc, "the menu after Select Lines");
    checked += Step(pane, "P", "Preview Mode");
    for (const char* style : {"1", "2", "3", "4", "5", "6", "7", "8", "A", "B"}) {
      std::string what = std::string("Preview of style ") + style;
      checked += Step(pane, style, what + ", page 1");
      for (int page = 2; page < 20 && !pane.WaitFor("End of the preview", 0); ++page) {
        checked += Step(pane, "k", what + ", page " + std::to_string(page));
      }
      pane.Type("k");
      EXPECT_TRUE(pane.WaitFor("Preview Mode")) << what;
    }
    return checked;
  }

  int WalkSetupScreen(const std::vector<std::string>& command) {
    TmuxPane pane(dir.path, command);
    EXPECT_TRUE(pane.started());
    EXPECT_TRUE(pane.WaitFor("Color Configuration")) << ScreenDump(pane.Rows(), pane.RowEnds());
    return Step(pane, "", "the setup screen") + Step(pane, "2", "the setup screen, frame color stepped");
  }

  // Each style's quote (no color codes) shown in a pane of columns as it is.
  int CheckQuoteFiles(const std::vector<std::string>& quoteOptions, int columns = 80) {
    int checked = 0;
    for (const char* style : {"1", "2", "3", "4", "5", "6", "7", "8", "A", "B"}) {
      std::vector<std::string> args = quoteOptions;
      args.insert(args.end(), {"--colors=none", "MSG", "QUOTE"});
      RunResult r = RunIn(dir, args, std::string("y") + style);
      EXPECT_EQ(r.exitCode, 0) << style;
      std::vector<std::string> lines = QuoteLines(ReadFileBytes(dir.At("QUOTE")));
      TmuxPane pane(dir.path, {"cat", "QUOTE"}, static_cast<int>(lines.size()) + 6, columns);
      EXPECT_TRUE(pane.started());
      EXPECT_TRUE(pane.WaitForEnd());
      std::string what = std::string("the quote file of style ") + style;
      checked += ExpectFramesInLine(pane, what, false);
      ::unlink(dir.At("QUOTE").c_str());
      ::unlink(dir.At("QUOTES.CRC").c_str());
    }
    return checked;
  }

  TempDir dir;
};

TEST_F(TmuxFrames, Utf8ScreensLineUpInTheTerminal) {
  const std::vector<std::string> options = {"--charset=utf-8", "--screen-charset=utf-8"};
  std::vector<std::string> quote = {CiteMakerBinary()};
  quote.insert(quote.end(), options.begin(), options.end());
  std::vector<std::string> setup = quote;
  quote.insert(quote.end(), {"MSG", "QUOTE"});
  setup.push_back("/S");
  TmuxPane pane(dir.path, quote);
  ASSERT_TRUE(pane.started());
  int checked = WalkQuoteScreens(pane);
  checked += WalkSetupScreen(setup);
  checked += CheckQuoteFiles({"--charset=utf-8"});
  EXPECT_GT(checked, 300);  // the walk did reach its screens
}

// A window past the screen (--width=100: frames of up to 109 columns): on
// the 80-column screen no row wraps, a Preview row cut at the edge ends in
// the mark, and each quote file lines up in a pane wide enough for it.
TEST_F(TmuxFrames, WideFramesLineUpPastTheScreen) {
  const std::vector<std::string> options = {"--charset=utf-8", "--screen-charset=utf-8", "--width=100"};
  std::vector<std::string> quote = {CiteMakerBinary()};
  quote.insert(quote.end(), options.begin(), options.end());
  quote.insert(quote.end(), {"MSG", "QUOTE"});
  TmuxPane pane(dir.path, quote);
  ASSERT_TRUE(pane.started());
  ASSERT_TRUE(pane.WaitFor("[Y/n]"));
  Step(pane, "y", "the menu");
  Step(pane, "P", "Preview Mode");
  Step(pane, "2", "Preview of style 2 at --width=100");
  bool marked = false;
  for (const std::string& row : pane.Rows()) marked = marked || row.find("»") != std::string::npos;
  EXPECT_TRUE(marked) << ScreenDump(pane.Rows(), pane.RowEnds());
  EXPECT_GT(CheckQuoteFiles({"--charset=utf-8", "--width=100"}, 120), 50);  // the files were checked
}

TEST_F(TmuxFrames, CodePage437ScreensLineUpThroughCp437term) {
  std::vector<std::string> quote = {CP437TERM_BINARY, CiteMakerBinary(), "--charset=utf-8", "MSG", "QUOTE"};
  TmuxPane pane(dir.path, quote);
  ASSERT_TRUE(pane.started());
  int checked = WalkQuoteScreens(pane);
  checked += WalkSetupScreen({CP437TERM_BINARY, CiteMakerBinary(), "--charset=utf-8", "/S"});
  EXPECT_GT(checked, 250);
}

}  // namespace
