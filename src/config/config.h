// CITEMAKR.CFG: the four color digits of the quote frames, the two custom
// styles A and B and the re-flow rules. Read once at start-up into one
// value that the run passes down; setup mode saves the colors.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "options/program_options.h"
#include "platform/files.h"

// The configuration file's name in the current directory, where it is
// unless --config names another.
inline constexpr char kConfigFileName[] = "CITEMAKR.CFG";

// The configuration file of a run and the charset its texts are read in.
struct ConfigFile {
  std::string path = kConfigFileName;  // --config's FILE, or kConfigFileName
  bool named = false;                  // --config gave it
  Charset charset = Charset::kCp437;   // --charset
};
ConfigFile ConfigFileOf(const ProgramOptions& options);
// Its name as the sysop's reports show it (a command-line word, read as
// UTF-8, in the terminal's escaped form).
std::string ConfigurationName(const ConfigFile& file);

// One BBS color digit each, normally "0" to "7"; any byte is used as stored.
struct ColorSet {
  char headerColor = '4';
  char frameColor = '7';
  char textColor = '0';
  char tagColor = '1';
};

// The visible columns of an initials style's quote lines, prefix included.
inline constexpr int kMinQuoteWidth = 20;
inline constexpr int kMaxQuoteWidth = 255;
inline constexpr int kDefaultQuoteWidth = 79;

// A style whose header and footer lines come from the configuration file.
// name is filled with blanks to 17 characters for A and 13 for B (columns,
// with --charset=utf-8, where all three are UTF-8). With a prefix (a
// setting after line 7; "%i" stands for the sender's initials) the body is
// quoted line by line as "JD> text" within width columns. A header or
// footer setting after line 7 takes the place of its line, with the
// message's facts in its placeholders (placeholders.h).
struct CustomStyle {
  std::string name;
  std::string headerLine;
  std::string footerLine;
  std::optional<std::string> prefix;
  int width = kDefaultQuoteWidth;
  std::optional<std::string> headerSetting;
  std::optional<std::string> footerSetting;
};

// The names of styles that the file leaves undefined.
inline constexpr char kUndefinedNameA[] = "UNDEFINED        ";
inline constexpr char kUndefinedNameB[] = "UNDEFINED    ";

// What the file holds; a value of its own is the built-in default.
struct Configuration {
  ColorSet colors;
  CustomStyle styleA{kUndefinedNameA, "", "", std::nullopt, kDefaultQuoteWidth, std::nullopt, std::nullopt};
  CustomStyle styleB{kUndefinedNameB, "", "", std::nullopt, kDefaultQuoteWidth, std::nullopt, std::nullopt};
  // The re-flow rules of the styles (a setting after line 7, "reflow=");
  // the option --reflow comes before it.
  Reflow reflow = Reflow::kClassic;
  // The lines every style leaves out ("quote-depth=", "signature="; the
  // options --quote-depth and --signature come before them).
  int quoteDepth = 0;  // 0: no limit
  bool dropSignature = false;
};

// The configuration in file, over the defaults; a missing file gives the
// defaults. A file that cannot be read ends the program with its run-time
// error.
Configuration ReadConfiguration(const ConfigFile& file);
// Opens the configuration file at path to read, its links followed only
// across owners that may be trusted (FollowTrustedLinks: another user's
// link planted in the node folder is refused with EACCES, run-time error
// 5). Returns 0 or the errno.
int OpenConfigurationFile(const std::string& path, TextReader& reader);
// What one line of the file was read as, for the --check-config report.
enum class ConfigItem { kColors, kName, kHeader, kFooter, kSetting };
struct Setting;
struct ConfigNote {
  ConfigItem item = ConfigItem::kColors;
  char style = 0;                    // 'A' or 'B' for a name, header or footer
  std::size_t begin = 0;             // the reader's buffer offsets of the bytes read
  std::size_t end = 0;               // (a reader over bytes in memory holds them all)
  const Setting* setting = nullptr;  // kSetting
};
using ConfigNoteFn = std::function<void(const ConfigNote&)>;

// The same, from an open reader (which it does not close), its texts in
// charset, into config. Only what the bytes reach is changed; the rest
// keeps its current value. note, when given, hears of every line that is
// there to read.
void ReadConfigurationFrom(TextReader& reader, Charset charset, Configuration& config, const ConfigNoteFn& note = {});

// True when custom style key ('A' or 'B', either case) has a name other
// than its default.
bool IsCustomStyleDefined(const Configuration& config, char key);
// The custom style of key ('A' or 'B', either case); nullptr for others.
const CustomStyle* CustomStyleOf(const Configuration& config, char key);
// True when key names a defined custom style that has a quote prefix.
bool IsPrefixedStyle(const Configuration& config, char key);
