// The quote's fingerprint worked out bit by bit, independent of the
// program's tables, for the end-to-end tests to compare QUOTES.CRC with.
#pragma once

#include <string>

// CRC-32 (start 0, no inversion) of bytes as eight upper-case hex digits.
std::string Fingerprint(const std::string& bytes);
