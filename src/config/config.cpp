#include "config/config.h"

#include <cstddef>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "console/exit.h"
#include "console/utilities.h"
#include "options/program_options.h"

ColorSet colorSet;
CustomStyle customStyleA{kUndefinedNameA, "", ""};
CustomStyle customStyleB{kUndefinedNameB, "", ""};

namespace {

// The widths of the menu's two label columns; the file gives 12 bytes.
constexpr std::size_t kNameBytes = 12;
constexpr std::size_t kNameWidthA = 17;
constexpr std::size_t kNameWidthB = 13;
constexpr std::size_t kLineBytes = 255;

// A UTF-8 line, read whole and repaired, keeps maxColumns columns where a
// code page 437 line keeps as many bytes, and never half a character.
void ReadUtf8Line(TextReader& reader, std::string& line, std::size_t maxColumns) {
  constexpr std::size_t kUtf8LineBytes = 4096;  // far more than the columns kept can take
  ReadTextLine(reader, line, kUtf8LineBytes);
  RepairUtf8InPlace(line);
  line.resize(FrontForColumns(line, maxColumns));
}

void ReadUtf8CustomStyle(TextReader& reader, std::size_t nameWidth, CustomStyle& style) {
  ReadUtf8Line(reader, style.name, kNameBytes);
  style.name.append(nameWidth - TextColumns(style.name), ' ');
  ReadUtf8Line(reader, style.headerLine, kLineBytes);
  ReadUtf8Line(reader, style.footerLine, kLineBytes);
}

void ReadCustomStyle(TextReader& reader, std::size_t nameWidth, CustomStyle& style) {
  if (Options().charset == Charset::kUtf8) {
    ReadUtf8CustomStyle(reader, nameWidth, style);
    return;
  }
  ReadTextLine(reader, style.name, kNameBytes);
  style.name.resize(nameWidth, ' ');
  ReadTextLine(reader, style.headerLine, kLineBytes);
  ReadTextLine(reader, style.footerLine, kLineBytes);
}

}  // namespace

void ReadConfigurationFrom(TextReader& reader) {
  colorSet.headerColor = ReadTextByte(reader);
  colorSet.frameColor = ReadTextByte(reader);
  colorSet.textColor = ReadTextByte(reader);
  colorSet.tagColor = ReadTextByte(reader);
  // Tested before line 1's line end: "3210" CR LF defines style A with a
  // blank name, and stored files rely on that.
  if (AtTextEnd(reader)) return;
  SkipTextLine(reader);
  ReadCustomStyle(reader, kNameWidthA, customStyleA);
  if (AtTextEnd(reader)) return;
  ReadCustomStyle(reader, kNameWidthB, customStyleB);
}

void ReadConfiguration() {
  if (!FileExists(kConfigFileName)) return;
  TextReader reader;
  int err = OpenTextFile(kConfigFileName, FileRole::kConfiguration, reader);
  if (err != 0) EndOnFileError(err, FileRole::kConfiguration, FileOp::kOpen);
  ReadConfigurationFrom(reader);
  CloseTextFile(reader);
}

void ResetConfiguration() {
  colorSet = ColorSet{};
  customStyleA = CustomStyle{kUndefinedNameA, "", ""};
  customStyleB = CustomStyle{kUndefinedNameB, "", ""};
}

bool IsCustomStyleDefined(char key) {
  if (key == 'A' || key == 'a') return customStyleA.name != kUndefinedNameA;
  if (key == 'B' || key == 'b') return customStyleB.name != kUndefinedNameB;
  return false;
}
