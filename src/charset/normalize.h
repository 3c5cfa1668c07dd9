// Unicode normalisation form C (canonical composition), by utf8proc: a
// letter and its combining marks become the one precomposed character
// where Unicode has one ("e" U+0301 is "é").
#pragma once

#include <string>
#include <string_view>

// utf8, which must be valid UTF-8, in NFC.
std::string ComposeNfc(std::string_view utf8);
