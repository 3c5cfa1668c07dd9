// Where UTF-8 text may break between two characters with no blank
// between them, by Unicode's line breaking rules (libunibreak): between
// two ideographs, after an ideographic comma or full stop, never before a
// closing punctuation mark.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The byte positions inside utf8 (neither 0 nor its size) before which a
// line may break, where a character outside ASCII stands on either side
// of the break: text in ASCII breaks at its blanks alone.
void FindLineBreaks(std::string_view utf8, std::vector<std::size_t>& breaks);
