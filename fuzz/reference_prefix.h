// A second, deliberately plain reading of a message line's quote prefix,
// the yardstick the quote fuzz check holds the paragraph rules against:
// after color codes and at most 3 columns of blanks, groups of up to
// three letters and ">" with up to 3 blanks between them, ending at a
// blank or the line's end, or (with no blank after them) holding no
// letter, beginning with capitals, or beginning two lines of the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The run of groups a line begins with, its marks without blanks or
// codes; empty when it begins with none.
std::string ReferenceGroupRun(std::string_view line, bool utf8);

// The runs of groups that begin two lines or more of lines (only the
// first 64 runs seen, of at most 32 bytes, are counted, as the quote
// counts them).
std::vector<std::string> ReferenceRepeatedRuns(const std::vector<std::string>& lines, bool utf8);

// The line's text without its quote prefix (tabs expanded).
std::string ReferenceTextAfterPrefix(std::string_view line, bool utf8, const std::vector<std::string>& repeated);

// Where each ">" of the line's leading run of groups ends: the places
// where a quote line's text may begin.
std::vector<std::size_t> ReferenceMarkEnds(std::string_view line, bool utf8);
