// The numbered list of body lines that Select Lines shows, a page at a
// time, in rows 3 to 20 of the area between the bars.
#pragma once

#include <string>
#include <vector>

constexpr int kListFirstRow = 3;
constexpr int kListRows = 17;

// Draws the page that starts at body line firstShown (counted from 1),
// and below it which lines these are and how to page.
void DrawLineList(const std::vector<std::string>& lines, int firstShown);

// The first line of the next page (the first page after the last) and of
// the previous one (the last page before the first).
int NextPageStart(int firstShown, int lineCount);
int PreviousPageStart(int firstShown, int lineCount);
