// Check mode, run after the BBS's editor.
#pragma once

#include <string>

// Deletes the quote file when it is unchanged since its fingerprint was
// stored, then deletes QUOTES.CRC.
void RunCheckMode(const std::string& quotePath);
