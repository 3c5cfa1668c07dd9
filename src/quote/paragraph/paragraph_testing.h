// Helpers for the paragraph rules' tests: a message laid out as the quote
// lays it out (its survey first, then the lines), each line taken back
// with the columns it reports, and lines shown readably.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "quote/paragraph/paragraph_layout.h"
#include "quote/paragraph/paragraph_survey.h"
#include "quote/window/column_measure.h"

namespace paragraph_testing {

struct Collected {
  std::vector<std::string> lines;
  bool utf8 = false;
};

// Every line comes with the columns it shows, which a frame pads from.
inline void Collect(void* context, std::string_view line, std::size_t columns) {
  auto& collected = *static_cast<Collected*>(context);
  EXPECT_EQ(columns, VisibleColumns(line, collected.utf8)) << line;
  collected.lines.emplace_back(line);
}

inline std::vector<std::string> LayOut(const std::vector<std::string>& lines, const LayoutWindow& window) {
  MessageSurvey survey;
  for (const std::string& line : lines) SurveyLine(survey, line, IsUtf8(window));
  Collected out;
  out.utf8 = IsUtf8(window);
  auto layout = std::make_unique<ParagraphLayout>();
  StartLayout(*layout, window, LineSink{Collect, &out}, &survey);
  for (const std::string& line : lines) LayoutLine(*layout, line);
  FinishLayout(*layout);
  return out.lines;
}

inline LayoutWindow Framed() { return LayoutWindow{}; }

inline void UseUtf8(LayoutWindow& window, bool utf8) {
  window.room.count = utf8 ? ColumnCount::kUtf8 : ColumnCount::kBytes;
}

// An initials style with the prefix " JD> ".
inline LayoutWindow Initials(std::size_t width) {
  LayoutWindow window;
  window.room.width = static_cast<long>(width);
  window.ownPrefix = " JD> ";
  window.initials = true;
  return window;
}

inline std::string Shown(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "  [" + cp437::ToUtf8(line) + "]\n";
  return out;
}

}  // namespace paragraph_testing
