// What the paragraph rules need to know of the whole message before they
// lay out its first line, read in a pass of its own: how wide the
// message was written (a message wrapped at 40 columns is re-flowed as
// one wrapped at 72 is) and which runs of quote marks without a blank
// after them begin two lines or more (">>text", "ab>text"). Counters
// only, whatever the message's length; every chunk of a body on threads
// is given the same survey.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quote/paragraph/line_kinds.h"

// The fit test's floor: a line this wide or wider ends where the editor
// wrapped it.
inline constexpr std::size_t kFitFloorColumns = 60;

struct MessageSurvey {
  std::size_t widest = 0;  // columns of the widest non-blank line, prefix included
  // Prose lines narrower than the floor, by their columns.
  std::array<std::uint32_t, kFitFloorColumns> proseLines{};
  struct RunCount {
    std::string run;
    std::size_t lines = 0;
  };
  std::vector<RunCount> runs;  // the first few runs of groups seen, and on how many lines
  LineFacts facts;             // storage for the line being read
};

void SurveyLine(MessageSurvey& survey, std::string_view raw, bool utf8);
// The fit test's floor for the message: the floor, or in a message
// written narrower with three prose lines or more within 10 columns of
// its widest line, that line's columns.
std::size_t FitFloor(const MessageSurvey* survey);
// True when run (groups without blanks) begins two lines or more.
bool RepeatsGroupRun(const MessageSurvey* survey, std::string_view run);
