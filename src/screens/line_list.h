// The numbered list of body lines that Select Lines shows, a page at a
// time, in rows 3 to 19 with the page's description in row 20.
#pragma once

#include <initializer_list>
#include <string>

#include "screens/body_lines.h"

constexpr int kListFirstRow = 3;
constexpr int kListRows = 17;

// Draws the page that starts at body line firstShown (counted from 1),
// reading only that page from source, and below it which lines these are
// and how to page.
void DrawLineList(const BodyLineSource& source, long firstShown);

// The first line of the next page (the first page after the last) and of
// the previous one (the last page before the first).
long NextPageStart(long firstShown, long lineCount);
long PreviousPageStart(long firstShown, long lineCount);

// The first of wordings (longest first) that is at most columns long, or
// the last one: rows whose numbers can grow keep within the screen.
std::string FirstThatFits(std::initializer_list<std::string> wordings, std::size_t columns);
