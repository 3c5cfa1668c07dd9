// The run's long options (--name=value): filled once from the command
// line before anything else happens, then handed down in the run's
// context to whatever each option concerns. The defaults are the program's classic behaviour, byte for
// byte; an option only ever switches something on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// How the colour codes of the quote file are written.
enum class ColorDialect { kHeart, kCtrlA, kPipe, kNone };
// Whether the message begins with the sender and date lines.
enum class MessageForm { kHeader, kBody };
// kDos: CR LF or a lone CR ends a line; kAny: a lone LF does too.
enum class LineEnds { kDos, kAny };
enum class Charset { kCp437, kUtf8 };
// How the quote's body is re-flowed: kClassic carries the end of a long
// line into the next whatever it is; kParagraphs reads the message's lines
// (blank, quoted, kept, list items, prose) and re-flows paragraphs.
enum class Reflow { kClassic, kParagraphs };

// --width's default, the columns every frame was drawn for, and its
// bounds: the narrowest frame that still holds its version tag,
// and the widest a caller's terminal is likely to show.
inline constexpr int kDefaultWidth = 64;
inline constexpr int kMinWidth = 30;
inline constexpr int kMaxWidth = 120;

struct ProgramOptions {
  ColorDialect colors = ColorDialect::kHeart;
  MessageForm messageForm = MessageForm::kHeader;
  LineEnds lineEnds = LineEnds::kDos;   // resolved from messageForm unless given
  bool lineEndsGiven = false;           // --line-ends was on the command line
  bool dropControlLines = false;        // --control-lines=drop
  std::optional<std::string> fromName;  // --from, the bytes as given
  std::optional<std::string> toName;    // --to, the bytes as given
  std::optional<std::string> dateText;  // --date, already shown as mm-dd-yy
  Charset charset = Charset::kCp437;    // message, configuration and quote file
  Charset screenCharset = Charset::kCp437;
  std::string logPath;           // --log; empty: no log
  std::string configPath;        // --config; empty: CITEMAKR.CFG here
  bool checkConfig = false;      // --check-config
  std::optional<Reflow> reflow;  // --reflow; unset: CITEMAKR.CFG's setting
  int threads = 0;               // --threads; 0: the default (RunThreads)
  // For tests only, never set from the command line: the size of the
  // pieces the parallel paths cut a large file into (0: their own).
  std::size_t testChunkBytes = 0;
  int idleTimeoutSeconds = 0;         // --idle-timeout; 0: a key is waited for for ever
  int width = kDefaultWidth;          // --width: columns of text in the framed styles
  std::optional<int> quoteDepth;      // --quote-depth, 1 to 9; unset: CITEMAKR.CFG's setting
  std::optional<bool> dropSignature;  // --signature=drop (or keep); unset: CITEMAKR.CFG's setting
};

// The longest --idle-timeout: a day.
inline constexpr int kMaxIdleTimeoutSeconds = 86400;

// The threads a quote or check may run on: --threads, or else the
// default of DefaultThreadCount (the idle CPUs). 1 is the single pass.
int RunThreads(const ProgramOptions& options);
// True when no option changes the quote engine's input or output, so the
// quote is the classic one (the screens' charset does not count).
bool ClassicQuotePath(const ProgramOptions& options);
