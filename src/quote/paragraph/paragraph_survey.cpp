/*
 * Gathers a message's widest line, narrow prose widths and runs of marks one line at a time, then
 * answers from those totals. SurveyLine has to see the whole message before FitFloor or
 * RepeatsGroupRun is asked; a null survey gives the usual floor and no repeats.
 */
#include "quote/paragraph/paragraph_survey.h"

#include <algorithm>

namespace {

// Runs kept apart: a message quotes few writers, and a run longer than a
// few groups is no prefix anyone repeats by hand.
constexpr std::size_t kSurveyedRuns = 64;
constexpr std::size_t kSurveyedRunBytes = 32;
constexpr std::size_t kNearWidest = 10;
constexpr std::size_t kNarrowProseLines = 3;

void CountRun(MessageSurvey& survey, std::string_view run) {
  if (run.empty() || run.size() > kSurveyedRunBytes) return;
  for (MessageSurvey::RunCount& count : survey.runs) {
    if (count.run == run) {
      ++count.lines;
      return;
    }
  }
  // With 64 runs held a new one is dropped and so never reads as repeated, while those held go on
  // counting.
  if (survey.runs.size() < kSurveyedRuns) survey.runs.push_back({std::string(run), 1});
}

}  // namespace

void SurveyLine(MessageSurvey& survey, std::string_view raw, bool utf8) {
  LineFacts& facts = survey.facts;
  ClassifyLine(raw, utf8, facts, nullptr, kFitFloorColumns);
  if (facts.blank) return;
  survey.widest = std::max(survey.widest, facts.columns);
  CountRun(survey, facts.groupRun);
  if (facts.columns < kFitFloorColumns && ReadsAsProse(facts)) ++survey.proseLines[facts.columns];
}

std::size_t FitFloor(const MessageSurvey* survey) {
  if (survey == nullptr || survey->widest >= kFitFloorColumns) return kFitFloorColumns;
  std::size_t near = 0;
  // A widest line of 40 sums the prose lines of 30 to 40 columns. The return above keeps widest
  // under 60, inside the array.
  for (std::size_t columns = survey->widest > kNearWidest ? survey->widest - kNearWidest : 0; columns <= survey->widest;
       ++columns) {
    near += survey->proseLines[columns];
  }
  return near >= kNarrowProseLines ? survey->widest : kFitFloorColumns;
}

bool RepeatsGroupRun(const MessageSurvey* survey, std::string_view run) {
  if (survey == nullptr) return false;
  for (const MessageSurvey::RunCount& count : survey->runs) {
    if (count.run == run) return count.lines >= 2;
  }
  return false;
}
