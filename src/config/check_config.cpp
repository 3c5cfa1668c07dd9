#include "config/check_config.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "config/config.h"
#include "config/config_settings.h"
#include "config/placeholders.h"
#include "platform/end_reason.h"
#include "platform/escaped_text.h"
#include "platform/exit.h"
#include "platform/file_exists.h"
#include "platform/files.h"
#include "platform/output.h"

namespace {

constexpr std::size_t kNameBytes = 12;
constexpr std::size_t kLineBytes = 255;

// The setting is a copy of what the note points to, so the report can use it after the reader's
// callback has returned.
struct NotedLine {
  ConfigNote note;
  Setting setting;
};

struct Report {
  std::string_view text;              // the file up to its end (byte 26 or the last byte)
  std::vector<std::size_t> lineEnds;  // the offset of every CR, which ends a line
  std::vector<NotedLine> lines;
  std::size_t lastOfKey[11] = {};  // by KeySlot: the index of its last setting
  std::string out;
  bool suspect = false;
  PrefixRoomFn room = nullptr;
  ConfigFile file;
  Configuration config;  // what the file reads as
};

// Bytes of the file as the sysop's terminal is shown them, in double
// quotes: in UTF-8, in the escaped form, so that nothing in the file acts
// on the terminal or turns the report around.
std::string ShownUtf8(std::string_view utf8) { return "\"" + TerminalEscaped(utf8) + "\""; }
std::string ShownCp437(std::string_view bytes) { return ShownUtf8(Cp437ToUtf8(bytes)); }

// With --charset=utf-8 a line holding bytes of 128 or more is read in one
// charset whole: UTF-8 when it is valid UTF-8, else code page 437.
bool ReadAsUtf8(std::string_view line, Charset charset) { return charset == Charset::kUtf8 && IsValidUtf8(line); }

// A part of line, in the charset the line is read in.
std::string ShownIn(std::string_view line, std::string_view part, Charset charset) {
  return ReadAsUtf8(line, charset) ? ShownUtf8(part) : ShownCp437(part);
}

// A setting's value, which the reading has already made UTF-8 with
// --charset=utf-8.
std::string ShownValueText(std::string_view value, Charset charset) {
  return charset == Charset::kUtf8 ? ShownUtf8(value) : ShownCp437(value);
}
std::string ShownValue(const Setting& setting, Charset charset) { return ShownValueText(setting.value, charset); }

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

int LineAt(const Report& report, std::size_t offset) {
  auto before = std::lower_bound(report.lineEnds.begin(), report.lineEnds.end(), offset);
  return 1 + static_cast<int>(before - report.lineEnds.begin());
}

// The bytes of a noted line without its line end.
std::string_view LineBytes(const Report& report, const ConfigNote& note) {
  std::string_view line = report.text.substr(note.begin, note.end - note.begin);
  // An LF is dropped only when a CR stands before it, because an LF alone ends no line here; the
  // next test then takes the CR.
  if (!line.empty() && line.back() == '\n' && line.size() >= 2 && line[line.size() - 2] == '\r') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

void Say(Report& report, int line, const std::string& what) {
  report.out += "line " + std::to_string(line) + ": " + what + "\n";
}

// A BBS takes only a digit after byte 3: anything else (a NUL, a letter)
// breaks every code the quote holds.
void ReportColorBytes(Report& report) {
  const std::pair<const char*, char> colors[] = {{"header", report.config.colors.headerColor},
                                                 {"frame", report.config.colors.frameColor},
                                                 {"text", report.config.colors.textColor},
                                                 {"tag", report.config.colors.tagColor}};
  for (const auto& [name, digit] : colors) {
    if (digit >= '0' && digit <= '9') continue;
    report.suspect = true;
    Say(report, 1, std::string("the ") + name + " color " + ShownCp437({&digit, 1}) + " is not a digit from 0 to 9");
  }
}

void ReportColors(Report& report, const ConfigNote& note) {
  std::string_view colors = report.text.substr(0, std::min<std::size_t>(4, report.text.size()));
  bool short1 = colors.size() < 4 || colors.find_first_of("\r\n") != std::string_view::npos;
  const ColorSet& set = report.config.colors;
  std::string what = "colors: header " + ShownCp437({&set.headerColor, 1}) + ", frame " +
                     ShownCp437({&set.frameColor, 1}) + ", text " + ShownCp437({&set.textColor, 1}) + ", tag " +
                     ShownCp437({&set.tagColor, 1});
  Say(report, 1, what);
  if (!short1) ReportColorBytes(report);
  if (short1) {
    report.suspect = true;
    Say(report, 1,
        "holds fewer than four bytes before its line end, so line ends are read as colors and "
        "every later line is read one line late");
  }
  int last = LineAt(report, note.end);
  if (note.end > 0 && report.text[note.end - 1] == '\r') --last;
  if (note.end > 1 && report.text[note.end - 1] == '\n' && report.text[note.end - 2] == '\r') --last;
  for (int line = 2; line <= last; ++line) Say(report, line, "skipped as the rest of line 1");
}

std::string StyleWord(char style) { return std::string("style ") + style; }

// The front of a name, header or footer line that the style uses, shown,
// and what is left unused: most bytes, or with --charset=utf-8 most
// columns of the line read in its charset, as the reading keeps them.
std::string ShownFront(std::string_view line, std::size_t most, Charset charset) {
  if (charset != Charset::kUtf8) {
    std::string shown = ShownCp437(line.substr(0, most));
    if (line.size() > most) shown += " (only its first " + std::to_string(most) + " bytes are used)";
    return shown;
  }
  std::string text = WholeLineAsUtf8(line);
  std::size_t kept = FrontForColumns(text, most);
  std::string shown = ShownUtf8(std::string_view(text).substr(0, kept));
  if (kept < text.size()) shown += " (only its first " + std::to_string(most) + " columns are used)";
  return shown;
}

void ReportStyleLine(Report& report, const ConfigNote& note) {
  std::string_view line = LineBytes(report, note);
  int number = LineAt(report, note.begin);
  std::string style = StyleWord(note.style);
  if (note.item == ConfigItem::kName) {
    std::string what = style + " name " + ShownFront(line, kNameBytes, report.file.charset);
    if (!IsCustomStyleDefined(report.config, note.style)) what += " (the style stays off the menu)";
    Say(report, number, what);
    return;
  }
  std::string what = style + (note.item == ConfigItem::kHeader ? " header " : " footer ");
  Say(report, number, what + ShownFront(line, kLineBytes, report.file.charset));
}

// The keys of a custom style, in the order of SettingKind.
constexpr const char* kStyleKeys[] = {".prefix", ".width", ".header", ".footer"};
constexpr int kStyleKeyCount = 4;

bool SetsAKey(const Setting& setting) {
  return setting.kind >= SettingKind::kPrefix && setting.kind <= SettingKind::kSignature;
}

// Which of the eleven keys (A or B, prefix, width, header or footer;
// reflow, quote-depth, signature) a setting sets.
int KeySlot(const Setting& setting) {
  if (setting.kind >= SettingKind::kReflow) {
    return 2 * kStyleKeyCount + static_cast<int>(setting.kind) - static_cast<int>(SettingKind::kReflow);
  }
  int key = static_cast<int>(setting.kind) - static_cast<int>(SettingKind::kPrefix);
  return (setting.style == 'B' ? kStyleKeyCount : 0) + key;
}

// The line of the last setting of the same key when a later one overrides
// this one, 0 when none does.
int OverriddenBy(const Report& report, std::size_t index) {
  // Call this only for a setting that sets a key, as any other kind would land in a slot that is
  // not its own. Lines count from 1, which leaves 0 free to mean that nothing overrides it.
  std::size_t last = report.lastOfKey[KeySlot(report.lines[index].setting)];
  return last == index ? 0 : LineAt(report, report.lines[last].note.begin);
}

std::string KeyName(const Setting& setting) {
  if (setting.kind == SettingKind::kReflow) return "reflow";
  if (setting.kind == SettingKind::kQuoteDepth) return "quote-depth";
  if (setting.kind == SettingKind::kSignature) return "signature";
  return std::string(1, setting.style) + kStyleKeys[KeySlot(setting) % kStyleKeyCount];
}

// A prefix that leaves too few columns of text cannot re-flow: every line
// is quoted whole, past the style's width.
std::string RoomProblem(Report& report, const CustomStyle& style) {
  if (report.room == nullptr) return "";
  long room = report.room(style, report.file.charset);
  if (room >= kMinQuoteWidth) return "";
  report.suspect = true;
  std::string left = room > 0 ? "only " + std::to_string(room) + " columns" : "no column";
  return " (leaves " + left + " of text in width " + std::to_string(style.width) + ": at least " +
         std::to_string(kMinQuoteWidth) + " are needed)";
}

// A header or footer line in place of line 3, 4, 6 or 7; a "%" the run
// does not understand is written as typed, which is seldom what was meant.
void ReportQuoteLineSetting(Report& report, int number, const Setting& setting) {
  bool header = setting.kind == SettingKind::kHeader;
  int replaced = (setting.style == 'B' ? 6 : 3) + (header ? 0 : 1);
  std::string what = StyleWord(setting.style) + (header ? " header " : " footer ") +
                     ShownValue(setting, report.file.charset) + " in place of line " + std::to_string(replaced);
  if (!IsCustomStyleDefined(report.config, setting.style)) {
    what += " (" + StyleWord(setting.style) + " is undefined: this changes nothing)";
  }
  std::size_t unknown = FindUnknownPlaceholder(setting.value, kHeaderPlaceholders);
  if (unknown != std::string::npos) {
    report.suspect = true;
    what += " (" + ShownValueText(std::string_view(setting.value).substr(unknown, 2), report.file.charset) +
            " is no placeholder and is written as typed: the placeholders are %f %F %t %d %i and %%)";
  }
  Say(report, number, what);
}

void ReportSetting(Report& report, std::size_t index) {
  const NotedLine& noted = report.lines[index];
  const Setting& setting = noted.setting;
  int number = LineAt(report, noted.note.begin);
  std::string_view line = LineBytes(report, noted.note);
  switch (setting.kind) {
    case SettingKind::kEmpty: Say(report, number, "empty, skipped"); return;
    case SettingKind::kNoEquals:
      report.suspect = true;
      Say(report, number, "ignored: no \"=\" in " + ShownIn(line, line, report.file.charset));
      return;
    case SettingKind::kUnknownKey:
      report.suspect = true;
      Say(report, number,
          "ignored: unknown key " + ShownIn(line, setting.key, report.file.charset) +
              " (the keys are A.prefix, B.prefix, A.width, B.width, A.header, B.header, "
              "A.footer, B.footer, reflow, quote-depth and signature)");
      return;
    case SettingKind::kBadValue:
      report.suspect = true;
      Say(report, number,
          "ignored: bad value " + ShownValue(setting, report.file.charset) + " for " +
              (setting.style == 0 ? LowerAscii(setting.key)
                                  : setting.style + (setting.key.size() > 2 ? setting.key.substr(1) : "")) +
              " (" + setting.why + ")");
      return;
    case SettingKind::kPrefix:
    case SettingKind::kWidth:
    case SettingKind::kHeader:
    case SettingKind::kFooter:
    case SettingKind::kReflow:
    case SettingKind::kQuoteDepth:
    case SettingKind::kSignature: break;
  }
  if (int later = OverriddenBy(report, index); later != 0) {
    report.suspect = true;
    Say(report, number,
        "ignored: " + KeyName(setting) + " is given again on line " + std::to_string(later) + ", which counts");
    return;
  }
  if (setting.kind == SettingKind::kReflow) {
    Say(report, number,
        setting.reflow == Reflow::kParagraphs
            ? "re-flow by paragraphs in every style (--reflow on the command line comes first)"
            : "classic re-flow in styles 1 to 8 and the custom styles without a prefix "
              "(--reflow on the command line comes first)");
    return;
  }
  if (setting.kind == SettingKind::kQuoteDepth) {
    Say(report, number,
        "lines quoted " + std::to_string(setting.quoteDepth) +
            " or more levels deep left out, "
            "in every style (--quote-depth on the command line comes first)");
    return;
  }
  if (setting.kind == SettingKind::kSignature) {
    Say(report, number,
        std::string(setting.dropSignature ? "the sender's signature and closing tagline left out"
                                          : "the sender's signature and tagline quoted") +
            " (--signature on the command line comes first)");
    return;
  }
  if (setting.kind == SettingKind::kHeader || setting.kind == SettingKind::kFooter) {
    ReportQuoteLineSetting(report, number, setting);
    return;
  }
  std::string what = StyleWord(setting.style) + (setting.kind == SettingKind::kPrefix
                                                     ? " prefix " + ShownValue(setting, report.file.charset)
                                                     : " width " + std::to_string(setting.width));
  const CustomStyle& style = *CustomStyleOf(report.config, setting.style);
  if (!IsCustomStyleDefined(report.config, setting.style)) {
    what += " (" + StyleWord(setting.style) + " is undefined: this changes nothing)";
  } else if (setting.kind == SettingKind::kWidth && !style.prefix) {
    what += " (" + StyleWord(setting.style) + " has no prefix: the width is used only with one)";
  } else if (setting.kind == SettingKind::kPrefix) {
    what += RoomProblem(report, style);
  }
  Say(report, number, what);
}

// The sysop sees which charset a line with bytes of 128 or more is read in.
void ReportCharset(Report& report, const ConfigNote& note) {
  if (report.file.charset != Charset::kUtf8) return;
  std::string_view line = LineBytes(report, note);
  if (IsAscii(line)) return;
  bool utf8 = ReadAsUtf8(line, report.file.charset);
  Say(report, LineAt(report, note.begin), utf8 ? "read as UTF-8" : "read as code page 437");
}

}  // namespace

std::string CheckConfigReport(std::string_view bytes, const ConfigFile& file, int& exitCode, PrefixRoomFn room) {
  TextReader reader = TextReaderOnBytes(bytes, FileRole::kConfiguration);
  Report report;
  report.room = room;
  report.file = file;
  report.text = bytes.substr(0, reader.buffer.size());
  for (std::size_t at = report.text.find('\r'); at != std::string_view::npos; at = report.text.find('\r', at + 1)) {
    report.lineEnds.push_back(at);
  }
  ReadConfigurationFrom(reader, file.charset, report.config, [&report](const ConfigNote& note) {
    report.lines.push_back({note, note.setting != nullptr ? *note.setting : Setting{}});
  });
  for (std::size_t i = 0; i < report.lines.size(); ++i) {
    const Setting& setting = report.lines[i].setting;
    if (report.lines[i].note.item == ConfigItem::kSetting && SetsAKey(setting)) report.lastOfKey[KeySlot(setting)] = i;
  }
  for (std::size_t i = 0; i < report.lines.size(); ++i) {
    const ConfigNote& note = report.lines[i].note;
    if (note.item == ConfigItem::kColors) {
      ReportColors(report, note);
    } else if (note.item == ConfigItem::kSetting) {
      ReportSetting(report, i);
      ReportCharset(report, note);
    } else {
      ReportStyleLine(report, note);
      ReportCharset(report, note);
    }
  }
  if (report.text.find('\n') != std::string_view::npos && report.text.find('\r') == std::string_view::npos) {
    report.suspect = true;
    report.out += ConfigurationName(report.file) +
                  " has LF line ends only, so lines 2 and on are not seen: convert it to CR LF line ends\n";
  }
  report.out += ConfigurationName(report.file) +
                (report.suspect ? ": some lines were ignored or look wrong\n" : ": every line was understood\n");
  exitCode = report.suspect ? 3 : 0;
  return report.out;
}

int RunCheckConfig(const ConfigFile& file, PrefixRoomFn room) {
  NoteEnd(EndCause::kConfigUnderstood);
  if (!FileExists(file.path)) {
    std::string_view where = file.named ? "" : " in the current directory";
    ConsoleWriteUtf8(ConfigurationName(file) + ": not found" + std::string(where) + ", so the defaults are used\n");
    return 0;
  }
  TextReader reader;
  int err = OpenConfigurationFile(file.path, reader);
  if (err != 0) EndOnFileError(err, FileRole::kConfiguration, FileOp::kOpen);
  std::string bytes;
  while (!AtTextEnd(reader)) bytes += ReadTextByte(reader);
  CloseTextFile(reader);
  int exitCode = 0;
  // Already UTF-8: the screens' charset does not convert it again.
  ConsoleWriteUtf8(CheckConfigReport(bytes, file, exitCode, room));
  if (exitCode != 0) NoteEnd(EndCause::kConfigProblems);
  return exitCode;
}
