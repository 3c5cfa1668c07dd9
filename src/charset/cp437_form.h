// The code page 437 form of a grapheme cluster, for a code page 437 screen:
// the cluster in NFC (so "e" and U+0301 are "é"), each of its characters as
// the code page's byte; characters that are never seen (joiners,
// variation selectors and other default-ignorable ones) are left out.
#pragma once

#include <string>
#include <string_view>

// The bytes of cluster (valid UTF-8, one whole cluster) on a code page 437
// screen, or "" when a character of it has no byte, or only a control
// byte's glyph (which would reach the terminal as that control).
std::string Cp437FormOf(std::string_view cluster);
