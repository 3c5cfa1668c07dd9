#include "config/config.h"

#include <cerrno>
#include <cstddef>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "config/config_settings.h"
#include "platform/escaped_text.h"
#include "platform/exit.h"
#include "platform/file_exists.h"
#include "platform/file_system.h"
#include "platform/trusted_links.h"

namespace {

// The widths of the menu's two label columns; the file gives 12 bytes.
constexpr std::size_t kNameBytes = 12;
constexpr std::size_t kNameWidthA = 17;
constexpr std::size_t kNameWidthB = 13;
constexpr std::size_t kLineBytes = 255;
// Settings lines are kept to this; a value that long is bad anyway.
constexpr std::size_t kSettingLineBytes = 1024;

// A UTF-8 line, read whole in one charset, keeps maxColumns columns where
// a code page 437 line keeps as many bytes, and never half a character.
void ReadUtf8Line(TextReader& reader, std::string& line, std::size_t maxColumns) {
  constexpr std::size_t kUtf8LineBytes = 4096;  // far more than the columns kept can take
  ReadTextLine(reader, line, kUtf8LineBytes);
  line = WholeLineAsUtf8(line);
  line.resize(FrontForColumns(line, maxColumns));
}

// Reads one line into out and tells note, when the line is there.
void ReadNotedLine(TextReader& reader, Charset charset, std::string& out, std::size_t maxBytes,
                   const ConfigNoteFn& note, ConfigNote what) {
  bool present = note && !AtTextEnd(reader);
  what.begin = reader.pos;
  if (charset == Charset::kUtf8) {
    ReadUtf8Line(reader, out, maxBytes);
  } else {
    ReadTextLine(reader, out, maxBytes);
  }
  what.end = reader.pos;
  if (present) note(what);
}

void ReadCustomStyle(TextReader& reader, Charset charset, char key, std::size_t nameWidth, CustomStyle& style,
                     const ConfigNoteFn& note) {
  ReadNotedLine(reader, charset, style.name, kNameBytes, note, {ConfigItem::kName, key});
  if (charset == Charset::kUtf8) {
    style.name.append(nameWidth - TextColumns(style.name), ' ');
  } else {
    style.name.resize(nameWidth, ' ');
  }
  ReadNotedLine(reader, charset, style.headerLine, kLineBytes, note, {ConfigItem::kHeader, key});
  ReadNotedLine(reader, charset, style.footerLine, kLineBytes, note, {ConfigItem::kFooter, key});
}

// The lines after line 7; a key given twice: the last counts.
void ReadSettings(TextReader& reader, Charset charset, Configuration& config, const ConfigNoteFn& note) {
  std::string line;
  while (!AtTextEnd(reader)) {
    std::size_t begin = reader.pos;
    ReadTextLine(reader, line, kSettingLineBytes);
    Setting setting = ParseSetting(line);
    // The prefix's limit is in the file's bytes; its charset is the line's.
    if (charset == Charset::kUtf8 && !IsValidUtf8(line)) setting.value = Cp437ToUtf8(setting.value);
    ApplySetting(setting, config);
    if (note) note({ConfigItem::kSetting, 0, begin, reader.pos, &setting});
  }
}

}  // namespace

void ReadConfigurationFrom(TextReader& reader, Charset charset, Configuration& config, const ConfigNoteFn& note) {
  ColorSet& colors = config.colors;
  colors.headerColor = ReadTextByte(reader);
  colors.frameColor = ReadTextByte(reader);
  colors.textColor = ReadTextByte(reader);
  colors.tagColor = ReadTextByte(reader);
  // Tested before line 1's line end: "3210" CR LF defines style A with a
  // blank name, and stored files rely on that.
  bool ended = AtTextEnd(reader);
  if (!ended) SkipTextLine(reader);
  if (note) note({ConfigItem::kColors, 0, 0, reader.pos});
  if (ended) return;
  ReadCustomStyle(reader, charset, 'A', kNameWidthA, config.styleA, note);
  if (AtTextEnd(reader)) return;
  ReadCustomStyle(reader, charset, 'B', kNameWidthB, config.styleB, note);
  ReadSettings(reader, charset, config, note);
}

ConfigFile ConfigFileOf(const ProgramOptions& options) {
  ConfigFile file;
  if (!options.configPath.empty()) {
    file.path = options.configPath;
    file.named = true;
  }
  file.charset = options.charset;
  return file;
}

std::string ConfigurationName(const ConfigFile& file) { return TerminalEscaped(file.path); }

int OpenConfigurationFile(const std::string& path, TextReader& reader) {
  PathEnd end;
  if (int err = FollowTrustedLinks(path, kKernelLinkLimit, end); err != 0) return err;
  int err = end.exists ? OpenTextFileIn(end.folderFd, end.name, FileRole::kConfiguration, reader) : ENOENT;
  if (end.folderFd >= 0) (void)Files().Close(end.folderFd);
  return err;
}

Configuration ReadConfiguration(const ConfigFile& file) {
  Configuration config;
  if (!FileExists(file.path)) return config;
  TextReader reader;
  int err = OpenConfigurationFile(file.path, reader);
  if (err != 0) EndOnFileError(err, FileRole::kConfiguration, FileOp::kOpen);
  ReadConfigurationFrom(reader, file.charset, config);
  CloseTextFile(reader);
  return config;
}

bool IsCustomStyleDefined(const Configuration& config, char key) {
  if (key == 'A' || key == 'a') return config.styleA.name != kUndefinedNameA;
  if (key == 'B' || key == 'b') return config.styleB.name != kUndefinedNameB;
  return false;
}

const CustomStyle* CustomStyleOf(const Configuration& config, char key) {
  if (key == 'A' || key == 'a') return &config.styleA;
  if (key == 'B' || key == 'b') return &config.styleB;
  return nullptr;
}

bool IsPrefixedStyle(const Configuration& config, char key) {
  const CustomStyle* style = CustomStyleOf(config, key);
  return style != nullptr && IsCustomStyleDefined(config, key) && style->prefix.has_value();
}
