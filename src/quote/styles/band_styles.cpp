// CheckerBoard, Window and Lines. Window and Lines grow their title rule a
// character at a time until the line reaches a byte length set by the
// frame's columns, so a name holding color codes gets a shorter visible
// rule.
#include "quote/styles/band_styles.h"

#include <algorithm>

#include "config/config.h"
#include "platform/cp437.h"
#include "quote/styles/header_names.h"
#include "quote/styles/job.h"
#include "quote/styles/style_table.h"
#include "quote/styles/text_pieces.h"

namespace {

// Inserts before text[index]; past the end (npos included) appends.
void InsertPiece(std::string& text, std::size_t index, const std::string& piece) {
  text.insert(std::min(index, text.size()), piece);
}

}  // namespace

void WriteCheckerBoardHeader(QuoteJob& job) {
  const BuiltStyle& style = *BuiltStyleOf(job.run->styles, job.chosenStyle);
  std::string pairs = Repeat(style.columns / 2, "▀▄"_cp);
  if (style.columns % 2 != 0) pairs += "▀"_cp;
  WriteQuoteLine(job, {FramePiece(Join({ColorCode(job.run->config.colors.frameColor), pairs, "␃0"_cp}), job.charset)});
}

// "╔══[■]", the rule, " NAME ", the rule, "[ ]══╗": its bytes are the
// frame's columns and those of its six color codes.
void WriteWindowHeader(QuoteJob& job) {
  const BuiltStyle& style = *BuiltStyleOf(job.run->styles, job.chosenStyle);
  const std::size_t titleBytes = static_cast<std::size_t>(style.columns) + 6 * 2;
  std::string frame = ColorCode(job.run->config.colors.frameColor);
  std::string start = FramePiece(Join({frame, "╔══[␃5■"_cp, frame, "]"}), job.charset);
  const std::string button = FramePiece("[ ]══╗"_cp, job.charset);
  ShownNames names = FromWithin(job, style.columns - 14);
  std::string title = Join({start, FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset), " ",
                            names.from, " ", FramePiece(frame, job.charset), button, FramePiece("␃0"_cp, job.charset)});
  const std::string rule = FramePiece("═"_cp, job.charset);
  while (FrameLength(title, job.charset) < titleBytes) {
    InsertPiece(title, start.size(), rule);  // right after the "]" behind the "■"
    if (FrameLength(title, job.charset) < titleBytes) InsertPiece(title, title.find(button), rule);
  }
  WriteQuoteLine(job, {title});
}

// The rule, " NAME ", the rule: its bytes are the rules' columns and those
// of its three color codes.
void WriteLinesHeader(QuoteJob& job) {
  const BuiltStyle& style = *BuiltStyleOf(job.run->styles, job.chosenStyle);
  const std::size_t titleBytes = static_cast<std::size_t>(style.columns) + 3 * 2;
  std::string frame = FramePiece(ColorCode(job.run->config.colors.frameColor), job.charset);
  ShownNames names = FromWithin(job, style.columns - 2);
  std::string title = Join(
      {frame, FramePiece(ColorCode(job.run->config.colors.headerColor), job.charset), " ", names.from, " ", frame});
  const std::string rule = FramePiece("─"_cp, job.charset);
  while (FrameLength(title, job.charset) < titleBytes) {
    InsertPiece(title, frame.size(), rule);  // right after the first color code
    if (FrameLength(title, job.charset) < titleBytes) title.append(rule);
  }
  title.append("␃0"_cp);
  WriteQuoteLine(job, {title});
}
